#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
"""The pixels of a picture file (PNG, JPEG, PPM), read as numbers for the
end-to-end checks: what a screenshot shows is read from its pixels, never from
the words of a picture tool.

usage: pixels.py COMMAND PICTURE ...
  size PICTURE                 "WIDTH HEIGHT"
  colour PICTURE X Y           "R G B" of the pixel, each 0 to 255
  mean PICTURE REGION          the region's mean colour, RRGGBB, each channel rounded
  share PICTURE REGION #RRGGBB TOLERANCE
                               the part (0 to 1) of the region's pixels whose every
                               channel is within TOLERANCE x 255 of the colour's
  luma PICTURE REGION LEVEL    "LIGHTER DARKER": the parts of the region whose luma
                               (Rec. 709 weights on the stored values, 0 to 1) is
                               above LEVEL, and below it
  box PICTURE #RRGGBB TOLERANCE
                               "WIDTH HEIGHT X Y", the bounding box of the pixels near
                               the colour: the root mean square of their channels'
                               differences within TOLERANCE x 255; "0 0 0 0" for none
  ground PICTURE REGION TOLERANCE
                               "RRGGBB SHARE": the region's most frequent colour and the
                               part of its pixels within TOLERANCE of it, as share counts
  ink PICTURE REGION SCALE     what is drawn over the region's ground (its most frequent
                               colour): "CONTRAST LEFT TOP RIGHT BOTTOM ROWS GROUND"
                               (ink_of says more)
  rmse PICTURE PICTURE [REGION]
                               the root mean square of the channels' differences, 0 to 1,
                               between the two pictures (or the same region of each)
  differing PICTURE PICTURE LEVELS
                               "COUNT LARGEST REGION": how many pixels differ by more than
                               LEVELS (0 to 255) on a channel, the largest difference of a
                               channel anywhere, and the region round the pixels counted
                               ("none" where none is)
  save PICTURE PNG [REGION]    the picture, or its region, as a PNG file

A REGION is WIDTHxHEIGHT+X+Y in pixels; its width and height may be given in
per cent of the picture's ("20%x30%+7+34", rounded). A region reaching beyond
the picture is cut to it, as a crop is. A picture's alpha, where it has one,
counts as a fourth channel in rmse and differing, and nowhere else.
Exit status: 0, or 2 with a message when the picture cannot be read or the
arguments make no sense.
"""
import re
import sys

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf, GLib  # noqa: E402


class Unusable(Exception):
    pass


class Picture:
    """A picture's pixels as 8-bit channels, RGB or RGBA, row after row."""

    def __init__(self, path):
        try:
            pixbuf = GdkPixbuf.Pixbuf.new_from_file(path)
        except GLib.Error as error:
            raise Unusable(f"cannot read {path}: {error.message}") from None
        if pixbuf.get_bits_per_sample() != 8:
            raise Unusable(f"{path}: {pixbuf.get_bits_per_sample()} bits a channel, not 8")
        self.path = path
        self.pixbuf = pixbuf
        self.width, self.height = pixbuf.get_width(), pixbuf.get_height()
        self.channels = pixbuf.get_n_channels()
        self.stride = pixbuf.get_rowstride()
        self.data = pixbuf.get_pixels()

    def region(self, text):
        """(x, y, width, height) of a REGION, cut to the picture."""
        found = re.fullmatch(r"(\d+)(%?)x(\d+)(%?)\+(\d+)\+(\d+)", text)
        if not found:
            raise Unusable(f"not a region: {text} (WIDTHxHEIGHT+X+Y)")
        w, w_per_cent, h, h_per_cent, x, y = found.groups()
        w, h, x, y = int(w), int(h), int(x), int(y)
        if w_per_cent or h_per_cent:  # "100x100%": the sign stands for both
            w, h = int(self.width * w / 100 + 0.5), int(self.height * h / 100 + 0.5)
        right, bottom = min(x + w, self.width), min(y + h, self.height)
        if right <= x or bottom <= y:
            raise Unusable(f"region {text} lies outside the {self.width}x{self.height} picture {self.path}")
        return x, y, right - x, bottom - y

    def whole(self):
        return 0, 0, self.width, self.height

    def rows(self, box, channels=3):
        """Per row of the box: a tuple of channel sequences (R, G, B[, A])."""
        x, y, w, h = box
        n = self.channels
        for row in range(y, y + h):
            start = row * self.stride + x * n
            line = self.data[start:start + w * n]
            yield tuple(line[c::n] if c < n else bytes([255]) * w for c in range(channels))

    def pixels(self, box):
        """(r, g, b) of every pixel of the box, row after row."""
        for r, g, b in self.rows(box):
            yield from zip(r, g, b)

    def colour(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise Unusable(f"pixel ({x},{y}) lies outside the {self.width}x{self.height} picture {self.path}")
        at = y * self.stride + x * self.channels
        return tuple(self.data[at:at + 3])


def colour_of(text):
    found = re.fullmatch(r"#?([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})", text)
    if not found:
        raise Unusable(f"not a colour: {text} (#RRGGBB)")
    return tuple(int(part, 16) for part in found.groups())


def fraction(text):
    try:
        value = float(text)
    except ValueError:
        raise Unusable(f"not a number: {text}") from None
    return value


def share(picture, box, colour, tolerance):
    limit = tolerance * 255
    cr, cg, cb = colour
    near = sum(1 for r, g, b in picture.pixels(box)
               if abs(r - cr) <= limit and abs(g - cg) <= limit and abs(b - cb) <= limit)
    return near / (box[2] * box[3])


# Rec. 709's weights, applied to the stored (gamma-encoded) values.
LUMA = (0.212656, 0.715158, 0.072186)


def luma_parts(picture, box, level):
    lighter = darker = 0
    wr, wg, wb = LUMA
    for r, g, b in picture.pixels(box):
        luma = (wr * r + wg * g + wb * b) / 255
        lighter += luma > level
        darker += luma < level
    count = box[2] * box[3]
    return lighter / count, darker / count


def near_box(picture, colour, tolerance):
    limit = 3 * (tolerance * 255) ** 2
    cr, cg, cb = colour
    left = top = None
    right = bottom = -1
    for y, (rs, gs, bs) in enumerate(picture.rows(picture.whole())):
        xs = [x for x, (r, g, b) in enumerate(zip(rs, gs, bs))
              if (r - cr) ** 2 + (g - cg) ** 2 + (b - cb) ** 2 <= limit]
        if xs:
            top = y if top is None else top
            bottom = y
            left = xs[0] if left is None else min(left, xs[0])
            right = max(right, xs[-1])
    if top is None:
        return 0, 0, 0, 0
    return right - left + 1, bottom - top + 1, left, top


LINEAR = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in (i / 255 for i in range(256))]


def luminance(colour):
    """Relative luminance, as the web's accessibility guidelines define it."""
    r, g, b = colour
    return 0.2126 * LINEAR[r] + 0.7152 * LINEAR[g] + 0.0722 * LINEAR[b]


def ink_of(picture, box, scale):
    """What is drawn over the region's ground, the ground being its most
    frequent colour: (contrast, left, top, right, bottom, rows, ground).
      contrast  the contrast ratio of the ink against the ground at the strongest
                ink pixel but a few (4 x SCALE² of them, so a stray pixel does not
                decide it); 1 where there is no ink
      box       the ink's bounding box within the region, -1s where there is none
      rows      the bands of rows that hold ink, "top-bottom" each, comma-separated;
                "none"
      ground    the ground's relative luminance
    A pixel is ink where it stands at 1.25:1 or more against the ground: below
    that, it is JPEG noise or the shading of a face."""
    x0, y0, w, h = box
    pixels = list(picture.pixels(box))
    counts = {}
    for colour in pixels:
        counts[colour] = counts.get(colour, 0) + 1
    ground = max(counts, key=counts.get)
    g = luminance(ground)
    ratios = {colour: (max(l, g) + 0.05) / (min(l, g) + 0.05) for colour in counts for l in (luminance(colour),)}
    bins = {}
    left = top = 10**9
    right = bottom = -1
    inked = set()
    for i, colour in enumerate(pixels):
        ratio = ratios[colour]
        if ratio < 1.25:
            continue
        bins[int(ratio * 100)] = bins.get(int(ratio * 100), 0) + 1
        x, y = i % w, i // w
        inked.add(y)
        left, right, top, bottom = min(left, x), max(right, x), min(top, y), max(bottom, y)
    skip, contrast = int(4 * scale * scale), 1
    for level in sorted(bins, reverse=True):
        skip -= bins[level]
        if skip < 0:
            contrast = level / 100
            break
    bands, start = [], None
    for y in range(h + 1):
        if y in inked and start is None:
            start = y
        if y not in inked and start is not None:
            bands.append(f"{start}-{y - 1}")
            start = None
    if not inked:
        left = top = right = bottom = -1
    return contrast, left, top, right, bottom, ",".join(bands) or "none", g


def same_size(a, b, box_a, box_b):
    if box_a[2:] != box_b[2:]:
        raise Unusable(f"{a.path} and {b.path} differ in size: {box_a[2]}x{box_a[3]} and {box_b[2]}x{box_b[3]}")


def channel_count(a, b):
    return 4 if 4 in (a.channels, b.channels) else 3


def rmse(a, b, box_a, box_b):
    same_size(a, b, box_a, box_b)
    n = channel_count(a, b)
    total = 0
    for row_a, row_b in zip(a.rows(box_a, n), b.rows(box_b, n)):
        for channel_a, channel_b in zip(row_a, row_b):
            total += sum((p - q) ** 2 for p, q in zip(channel_a, channel_b))
    return (total / (box_a[2] * box_a[3] * n)) ** 0.5 / 255


def differing(a, b, levels):
    """(count, largest, box): how many pixels differ by more than LEVELS on a
    channel, the largest difference of a channel anywhere, and the bounding box
    of the pixels counted (None where there is none)."""
    box_a, box_b = a.whole(), b.whole()
    same_size(a, b, box_a, box_b)
    n = channel_count(a, b)
    count = largest = 0
    left = top = right = bottom = None
    for y, (row_a, row_b) in enumerate(zip(a.rows(box_a, n), b.rows(box_b, n))):
        if row_a == row_b:
            continue
        for x, (pixel_a, pixel_b) in enumerate(zip(zip(*row_a), zip(*row_b))):
            difference = max(abs(p - q) for p, q in zip(pixel_a, pixel_b))
            largest = max(largest, difference)
            if difference > levels:
                count += 1
                left = x if left is None else min(left, x)
                right = x if right is None else max(right, x)
                top = y if top is None else top
                bottom = y
    return count, largest, None if left is None else (left, top, right - left + 1, bottom - top + 1)


def save(picture, path, box):
    x, y, w, h = box
    part = picture.pixbuf.new_subpixbuf(x, y, w, h) if box != picture.whole() else picture.pixbuf
    try:
        part.savev(path, "png", [], [])
    except GLib.Error as error:
        raise Unusable(f"cannot write {path}: {error.message}") from None


def run(command, arguments):
    counts = {"size": [1], "colour": [3], "mean": [2], "share": [4], "luma": [3], "box": [3], "ink": [3],
              "ground": [3],               "rmse": [2, 3], "differing": [3], "save": [2, 3]}
    if command not in counts or len(arguments) not in counts[command]:
        raise Unusable(__doc__.split("\n\n")[1])
    picture = Picture(arguments[0])
    if command == "size":
        return f"{picture.width} {picture.height}"
    if command == "colour":
        try:
            x, y = int(arguments[1]), int(arguments[2])
        except ValueError:
            raise Unusable(f"not a pixel: {arguments[1]} {arguments[2]}") from None
        return "%d %d %d" % picture.colour(x, y)
    if command == "mean":
        box = picture.region(arguments[1])
        sums = [0, 0, 0]
        for pixel in picture.pixels(box):
            for c in range(3):
                sums[c] += pixel[c]
        return "".join("%02X" % int(s / (box[2] * box[3]) + 0.5) for s in sums)
    if command == "share":
        return "%.6f" % share(picture, picture.region(arguments[1]), colour_of(arguments[2]), fraction(arguments[3]))
    if command == "luma":
        return "%.6f %.6f" % luma_parts(picture, picture.region(arguments[1]), fraction(arguments[2]))
    if command == "box":
        return "%d %d %d %d" % near_box(picture, colour_of(arguments[1]), fraction(arguments[2]))
    if command == "ground":
        box = picture.region(arguments[1])
        counts = {}
        for colour in picture.pixels(box):
            counts[colour] = counts.get(colour, 0) + 1
        ground = max(counts, key=counts.get)
        return "%02X%02X%02X %.6f" % (*ground, share(picture, box, ground, fraction(arguments[2])))
    if command == "ink":
        contrast, left, top, right, bottom, rows, ground = ink_of(picture, picture.region(arguments[1]),
                                                                  fraction(arguments[2]))
        return "%.2f %d %d %d %d %s %.3f" % (contrast, left, top, right, bottom, rows, ground)
    if command == "save":
        box = picture.region(arguments[2]) if len(arguments) == 3 else picture.whole()
        save(picture, arguments[1], box)
        return None
    other = Picture(arguments[1])
    if command == "rmse":
        box_a = picture.region(arguments[2]) if len(arguments) == 3 else picture.whole()
        box_b = other.region(arguments[2]) if len(arguments) == 3 else other.whole()
        return "%.6f" % rmse(picture, other, box_a, box_b)
    try:
        levels = int(arguments[2])
    except ValueError:
        raise Unusable(f"not a number of levels: {arguments[2]}") from None
    count, largest, box = differing(picture, other, levels)
    return f"{count} {largest} " + ("%dx%d+%d+%d" % (box[2], box[3], box[0], box[1]) if box else "none")


def main():
    if len(sys.argv) < 2:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    try:
        answer = run(sys.argv[1], sys.argv[2:])
    except Unusable as problem:
        print(f"pixels.py {sys.argv[1]}: {problem}", file=sys.stderr)
        return 2
    if answer is not None:
        print(answer)
    return 0


if __name__ == "__main__":
    sys.exit(main())
