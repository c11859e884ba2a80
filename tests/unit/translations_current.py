#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
"""The translations are current: lupdate, run over the program's sources into
a copy of each Qt Linguist source, finds no text that is new, gone or changed,
and every text has a finished translation.

    translations_current.py LUPDATE ROOT TS...
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SOURCES = ["app", "forms", "fortune", "runtime"]
# As the build's lupdate target runs it (CMakeLists.txt).
OPTIONS = ["-locations", "none", "-no-obsolete", "-tr-function-alias", "translate+=translated"]


def messages(ts):
    """{(context, source): (translation, finished)} of a .ts file."""
    found = {}
    for context in ET.parse(ts).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            finished = translation.get("type") not in ("unfinished", "vanished", "obsolete")
            found[(name, message.findtext("source"))] = (translation.text or "", finished)
    return found


def main():
    lupdate, root, *ts_files = sys.argv[1:]
    root = pathlib.Path(root)
    faults = []
    with tempfile.TemporaryDirectory() as folder:
        copies = []
        for ts in ts_files:
            copy = pathlib.Path(folder) / pathlib.Path(ts).name
            shutil.copy(ts, copy)
            copies.append(copy)
        subprocess.run([lupdate, *[str(root / s) for s in SOURCES], *OPTIONS, "-ts", *map(str, copies)],
                       check=True, capture_output=True)
        for ts, copy in zip(ts_files, copies):
            before, after = messages(ts), messages(copy)
            name = pathlib.Path(ts).name
            for key in sorted(after.keys() - before.keys()):
                faults.append(f"{name}: new in the sources, not yet in the translations: {key[0]}: {key[1]!r}")
            for key in sorted(before.keys() - after.keys()):
                faults.append(f"{name}: no longer in the sources: {key[0]}: {key[1]!r}")
            for key, (text, finished) in sorted(before.items()):
                if key in after and (not finished or not text):
                    faults.append(f"{name}: not translated: {key[0]}: {key[1]!r}")
    for fault in faults:
        print(fault)
    if faults:
        print("bring them up to date with: cmake --build build --target update_translations, then translate")
        sys.exit(1)
    print(f"{len(ts_files)} translations current")


if __name__ == "__main__":
    main()
