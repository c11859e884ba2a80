#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
"""Rewrites a zip so that its bytes depend only on the files in it.

    zip_in_order.py ZIP

CPack lists a zip's files in the order the file system gives them, dates
them in the local time zone (a zip's times carry none) and keeps the modes
the umask left. Here the entries go in order of name, every one dated
SOURCE_DATE_EPOCH in UTC, with mode 755 for folders and programs and 644 for
the rest; contents are deflated at level 9 as before.
"""
import os
import sys
import time
import zipfile

path = sys.argv[1]
date = time.gmtime(int(os.environ['SOURCE_DATE_EPOCH']))[:6]
with zipfile.ZipFile(path) as packed:
    entries = [(info, packed.read(info)) for info in packed.infolist()]
entries.sort(key=lambda entry: entry[0].filename)

with zipfile.ZipFile(path + '.part', 'w') as ordered:
    for info, data in entries:
        entry = zipfile.ZipInfo(info.filename, date_time=date)
        entry.create_system = 3  # Unix: the modes below are read by unzip
        if info.is_dir():
            entry.external_attr = (0o40755 << 16) | 0x10  # and MS-DOS's folder flag
            ordered.writestr(entry, b'', zipfile.ZIP_STORED)
        else:
            executable = (info.external_attr >> 16) & 0o111
            entry.external_attr = (0o100755 if executable else 0o100644) << 16
            ordered.writestr(entry, data, zipfile.ZIP_DEFLATED, compresslevel=9)
os.replace(path + '.part', path)
