#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
# The Wine prefix the Windows tests run in, made once: a Windows with a
# Japanese gothic in its Fonts folder, as Japanese Windows has one.
#
# usage: make_prefix.sh PREFIX FONT
set -euo pipefail
prefix=$1 font=$2
export WINEPREFIX=$prefix WINEDEBUG=-all
# Wine would offer to download its .NET and browser engines; nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$prefix/system.reg" ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY wineboot --init
    wineserver -w
fi
[ -f "$prefix/system.reg" ] || { echo "wineboot made no prefix in $prefix" >&2; exit 1; }
cp -f "$font" "$prefix/drive_c/windows/Fonts/"
echo "Wine prefix $prefix ($(wine --version)), font $(basename "$font")"
