#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
"""What a Windows shortcut (.lnk, the Shell Link format) points to, one
"field=value" a line: target, working_dir, arguments, icon (file,index) and
description. Reads the file as Explorer would, without Windows.

usage: shortcut_fields.py FILE.lnk
"""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 0x10, 0x20, 0x40, 0x80
SHELL_LINK_CLSID = bytes.fromhex("0114020000000000c000000000000046")


def c_string(data, at, unicode):
    if unicode:
        end = at
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[at:end].decode("utf-16-le")
    return data[at:data.index(b"\0", at)].decode("latin-1")


def fields(data):
    header_size, clsid, flags = struct.unpack_from("<I16sI", data, 0)
    if header_size != 0x4C or clsid != SHELL_LINK_CLSID:
        raise ValueError("not a shell link")
    (icon_index,) = struct.unpack_from("<i", data, 0x38)
    at = header_size
    if flags & HAS_ID_LIST:
        (size,) = struct.unpack_from("<H", data, at)
        at += 2 + size
    result = {}
    if flags & HAS_LINK_INFO:
        info = data[at:]
        size, info_header, info_flags, _, base, _, suffix = struct.unpack_from("<7I", info, 0)
        if info_flags & 1:  # a local path
            if info_header >= 0x24:
                base_unicode, suffix_unicode = struct.unpack_from("<2I", info, 28)
                result["target"] = c_string(info, base_unicode, True) + c_string(info, suffix_unicode, True)
            else:
                result["target"] = c_string(info, base, False) + c_string(info, suffix, False)
        at += size
    unit = 2 if flags & IS_UNICODE else 1
    for flag, name in ((HAS_NAME, "description"), (HAS_RELATIVE_PATH, "relative_path"),
                       (HAS_WORKING_DIR, "working_dir"), (HAS_ARGUMENTS, "arguments"),
                       (HAS_ICON_LOCATION, "icon")):
        if flags & flag:
            (count,) = struct.unpack_from("<H", data, at)
            text = data[at + 2:at + 2 + count * unit]
            # Some writers count the terminating NUL too.
            result[name] = text.decode("utf-16-le" if unit == 2 else "latin-1").rstrip("\0")
            at += 2 + count * unit
    if "icon" in result:
        result["icon"] += f",{icon_index}"
    return result


def main():
    with open(sys.argv[1], "rb") as file:
        for name, value in fields(file.read()).items():
            print(f"{name}={value}")


if __name__ == "__main__":
    main()
