#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
"""Makes the program's own gothic: the glyphs of its texts, cut from a
Japanese proportional gothic, under a name of its own.

    make_font.py SOURCE.ttf CHARACTERS.txt OUTPUT.ttf [--whole]

CHARACTERS.txt holds the texts the windows show, one per line; every
character on it is kept (line ends are not), and the few the auto-hinter
measures the face by. The face keeps its outlines,
advances, kerning and hinting untouched, so text set in it measures and
renders exactly as in the source font. The IPA Font License does not let a
derived font carry the original's name, so the family is renamed.

With --whole the source font is copied unchanged, under its own name: the
way to replace the derived font with the original one.
"""
import shutil
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "Morvelle PGothic"
POSTSCRIPT = "MorvellePGothic"

# Names that carry the font's identity; everything else (copyright, version,
# licence) stays as the source has it.
IDENTITY_NAMES = (1, 2, 3, 4, 6, 16, 17, 18, 21, 22)


# The characters FreeType's auto-hinter measures a face by (blue zones and
# standard stem widths) for the scripts of the texts: Latin, and Han with kana.
# Light hinting runs the auto-hinter; without these, the same outlines would be
# fitted to the pixel grid differently from the source font.
HINTING_REFERENCE = (
    "THEZOCQS" "HEZLOCUS" "fijkdbh" "xzroesc" "pqgjy" "o"
    "他们你來們到和地对對就席我时時會来為能舰說说这這齊"
    "军同已愿既星是景民照现現理用置要軍那配里開雷露面顾"
    "个为人他以们你來個們到和大对對就我时時有来為要說说"
    "主些因它想意理生當看着置者自著裡过还进進過道還里面"
    "田"
)


def characters(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return sorted({c for c in text + HINTING_REFERENCE if c not in "\r\n"})


def rename(font):
    name = font["name"]
    version = name.getDebugName(5) or ""
    name.names = [record for record in name.names if record.nameID not in IDENTITY_NAMES]
    for name_id, value in (
        (1, FAMILY),
        (2, "Regular"),
        (3, f"{FAMILY} {version.replace('Version ', '')}".strip()),
        (4, FAMILY),
        (6, POSTSCRIPT),
    ):
        name.setName(value, name_id, 3, 1, 0x409)  # Windows, Unicode BMP, English
        name.setName(value, name_id, 1, 0, 0)      # Macintosh, Roman, English


def main(argv):
    whole = "--whole" in argv
    args = [a for a in argv if a != "--whole"]
    if len(args) != 3:
        sys.exit(__doc__)
    source, character_file, output = args
    if whole:
        shutil.copyfile(source, output)
        return

    options = subset.Options()
    options.hinting = True           # the source's instructions, for identical pixels
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    options.layout_features = ["*"]  # vertical and proportional forms stay as they were
    options.drop_tables = []         # keep vertical metrics and every other table
    font = TTFont(source)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in characters(character_file)])
    subsetter.subset(font)
    rename(font)
    font.save(output)


if __name__ == "__main__":
    main(sys.argv[1:])
