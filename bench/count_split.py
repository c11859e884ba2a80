# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

"""Splits callgrind dumps for bench/count.

  count_split.py total FILE...               instructions in all the files
  count_split.py objects PROGRAM FILE...     instructions by library, "name count" lines
  count_split.py inclusive FUNCTION FILE     instructions in FUNCTION and what it called
"""
import re
import subprocess
import sys


def total(files):
    count = 0
    for name in files:
        with open(name) as f:
            count += sum(int(line.split()[1]) for line in f if line.startswith("summary:"))
    return count


def group(path, program):
    if path == program:
        return "the program"
    base = path.rsplit("/", 1)[-1]
    if base.startswith("ld-linux"):
        return "ld.so (linking)"
    if "/plugins/" in path:
        return "Qt plugins"
    if base.startswith("libQt6"):
        return "Qt libraries"
    if base.startswith("libjpeg"):
        return "libjpeg"
    if base.startswith("libc.so"):
        return "libc"
    return "other libraries"


def objects(program, files):
    """Each function's own instructions, summed by the library that holds it."""
    counts = {}
    for name in files:
        names = {}
        current = "?"
        skip_next = False
        with open(name) as f:
            for line in f:
                if line.startswith(("ob=", "cob=")):
                    # Names are numbered once, where first given, for ob= and cob= alike.
                    m = re.match(r"c?ob=(?:\((\d+)\))?\s*(.*)", line.rstrip("\n"))
                    if m.group(2):
                        names[m.group(1)] = m.group(2)
                    if line.startswith("ob="):
                        current = names.get(m.group(1), m.group(2))
                elif line.startswith("calls="):
                    skip_next = True  # the next line is the call's cost, counted in the callee
                elif line[:1].isdigit() or line[:1] in "+-*":
                    if skip_next:
                        skip_next = False
                        continue
                    parts = line.split()
                    if len(parts) >= 2:
                        key = group(current, program)
                        counts[key] = counts.get(key, 0) + int(parts[-1])
    for key, count in sorted(counts.items(), key=lambda item: -item[1]):
        print(f"{key}\t{count}")


def inclusive(function, name):
    out = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", name],
                         capture_output=True, text=True, check=True).stdout
    best = 0
    for line in out.splitlines():
        m = re.match(r"\s*([\d,]+)\s.*?:(\S.*)", line)
        if m and m.group(2).startswith(function):
            best = max(best, int(m.group(1).replace(",", "")))
    print(best)


if __name__ == "__main__":
    what = sys.argv[1]
    if what == "total":
        print(total(sys.argv[2:]))
    elif what == "objects":
        objects(sys.argv[2], sys.argv[3:])
    elif what == "inclusive":
        inclusive(sys.argv[2], sys.argv[3])
