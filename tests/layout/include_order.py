#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
"""Keeps the house in order: reads the program's own #include lines and fails,
naming file and line, on an include that runs up the folder order written in
ARCHITECTURE.md, or that closes a loop between two units or two folders.

    include_order.py ROOT      check the tree at ROOT
    include_order.py --self    check that a small tree with each fault fails
"""
import pathlib
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
# The order is the one line of ARCHITECTURE.md that starts with this mark.
ORDER_MARK = "Include order:"


def read_order(root):
    for line in (root / "ARCHITECTURE.md").read_text(encoding="utf-8").splitlines():
        if line.strip().startswith(ORDER_MARK):
            folders = re.findall(r"`([^`]+)/`", line)
            if folders:
                return folders
    sys.exit(f"ARCHITECTURE.md: no line starting with '{ORDER_MARK}' that names the folders in `name/` form")


def folder_of(path, order):
    """The deepest folder of the order that holds the file."""
    best = None
    for folder in order:
        if path.startswith(folder + "/") and "/" not in path[len(folder) + 1:]:
            best = folder
    return best


def unit_of(path):
    """A header and its sources are one unit; so are the Posix and Windows parts of one thing."""
    stem = path.rsplit(".", 1)[0]
    return re.sub(r"(Posix|Windows)$", "", stem)


def program_files(root, order):
    """Every source file under the folders of the order, and those in a folder the order lacks."""
    files, unplaced = [], []
    for top in sorted({folder.split("/")[0] for folder in order}):
        for file in sorted((root / top).rglob("*")):
            if file.suffix not in (".h", ".cpp", ".in") or not file.is_file():
                continue
            path = file.relative_to(root).as_posix()
            (files if folder_of(path, order) else unplaced).append(path)
    return files, unplaced


def includes(root, files, order):
    """(file, line number, included file) for every include of a program file."""
    found = []
    for source in files:
        for number, text in enumerate((root / source).read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(text)
            if match and folder_of(match.group(1), order) is not None:
                found.append((source, number, match.group(1)))
    return found


def find_loop(edges):
    """A loop in the graph {node: {next: where}} as [node, ..., node], or None."""
    state = {}

    def visit(node, path):
        state[node] = "open"
        path.append(node)
        for nxt in sorted(edges.get(node, {})):
            if state.get(nxt) == "open":
                return path[path.index(nxt):] + [nxt]
            if nxt not in state:
                loop = visit(nxt, path)
                if loop:
                    return loop
        path.pop()
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            loop = visit(node, [])
            if loop:
                return loop
    return None


def check(root):
    root = pathlib.Path(root)
    order = read_order(root)
    rank = {folder: index for index, folder in enumerate(order)}
    files, unplaced = program_files(root, order)
    faults = [f"{path}: its folder is not in the include order of ARCHITECTURE.md" for path in unplaced]
    units, folders = {}, {}
    for source, line, target in includes(root, files, order):
        where = f"{source}:{line}"
        from_folder, to_folder = folder_of(source, order), folder_of(target, order)
        if rank[to_folder] < rank[from_folder]:
            faults.append(f"{where}: includes {target}, up from {from_folder}/ to {to_folder}/; "
                          f"includes run {' -> '.join(order)}")
        if unit_of(source) != unit_of(target):
            units.setdefault(unit_of(source), {}).setdefault(unit_of(target), where)
        if from_folder != to_folder:
            folders.setdefault(from_folder, {}).setdefault(to_folder, where)
    for kind, edges in (("units", units), ("folders", folders)):
        loop = find_loop(edges)
        if loop:
            steps = [f"{a} -> {b} ({edges[a][b]})" for a, b in zip(loop, loop[1:])]
            faults.append(f"a loop of {kind}: " + "; ".join(steps))
    return faults


def self_check():
    """The checker sees each kind of fault in a tree made to have it, and none in a sound one."""
    cases = {
        "sound": ({"a/A.cpp": '#include "b/B.h"', "b/B.h": "", "b/B.cpp": '#include "b/B.h"'}, []),
        "upward": ({"a/A.h": "", "b/B.cpp": '#include "a/A.h"'}, ["b/B.cpp:1: includes a/A.h"]),
        "loop of units": ({"b/X.h": '#include "b/Y.h"', "b/Y.cpp": '#include "b/X.h"', "b/Y.h": ""},
                          ["a loop of units: b/X -> b/Y (b/X.h:1); b/Y -> b/X (b/Y.cpp:1)"]),
        "folder outside the order": ({"a/c/D.h": ""}, ["a/c/D.h: its folder is not in the include order"]),
        "system parts are one unit": ({"b/C.h": "", "b/CPosix.cpp": '#include "b/C.h"',
                                       "b/CWindows.cpp": '#include "b/C.h"'}, []),
    }
    failures = 0
    for name, (files, expected) in cases.items():
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "ARCHITECTURE.md").write_text(f"{ORDER_MARK} `a/` -> `b/`\n", encoding="utf-8")
            for path, text in files.items():
                (root / path).parent.mkdir(parents=True, exist_ok=True)
                (root / path).write_text(text + "\n", encoding="utf-8")
            faults = check(root)
        ok = len(faults) == len(expected) and all(f.startswith(e) for f, e in zip(faults, expected))
        if not ok:
            failures += 1
            print(f"self check '{name}': expected {expected}, found {faults}")
    return failures


def main():
    if sys.argv[1:] == ["--self"]:
        sys.exit(1 if self_check() else 0)
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    faults = check(sys.argv[1])
    for fault in faults:
        print(fault)
    if faults:
        sys.exit(1)
    print("every include runs down the order, and no loop")


if __name__ == "__main__":
    main()
