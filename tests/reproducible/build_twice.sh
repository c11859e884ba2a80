#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
# Builds the packages a second time, as someone else would on another day,
# and compares their bytes with the first build's: the .deb from the default
# build and the arm64 one, and the Windows zip, setup program and Qt source
# archive from the Windows one. The second build differs from the first in its folder (deeper,
# and another name), umask, time zone, locale and time. Where the bytes
# differ, diffoscope says where.
#
#   build_twice.sh SOURCE FIRST_BUILD FIRST_WINDOWS_BUILD FIRST_ARM64_BUILD WORK
# with MORVELLE_WINDOWS_QT naming the Qt for Windows both builds use.
set -euo pipefail
source_dir=$1 first_build=$2 first_windows=$3 first_arm64=$4 work=$5
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -n "${MORVELLE_WINDOWS_QT:-}" ] || fail "MORVELLE_WINDOWS_QT is not set"
[ -f "$first_windows/CMakeCache.txt" ] || fail "no Windows build in $first_windows"
[ -f "$first_arm64/CMakeCache.txt" ] || fail "no arm64 build in $first_arm64"

rm -rf "$work"
mkdir -p "$work/first" "$work/locales"

# The first build's packages, as its folders hold them.
(cd "$work/first" && cpack -G DEB --config "$first_build/CPackConfig.cmake" -B deb >/dev/null)
(cd "$work/first" && cpack -G DEB --config "$first_arm64/CPackConfig.cmake" -B deb >/dev/null)
(cd "$work/first" && cpack -G ZIP --config "$first_windows/CPackConfig.cmake" -B zip >/dev/null)
cp "$first_windows"/Morvelle-*-setup-x64.exe "$first_windows"/Morvelle-*-qt-source.tar.xz "$work/first/"

# The second: the same source (what git tracks, as the working tree has it,
# and the history the date is taken from) in a folder of another name and
# depth, under another umask, in Kiribati's time zone (UTC+14), in German
# (other month names, other collation), and later.
copy="$work/second/ein/anderer/Ordner/quelle"
mkdir -p "$copy"
git -C "$source_dir" ls-files -z --cached --others --exclude-standard \
    | (cd "$source_dir" && tar --create --null --files-from=- --ignore-failed-read --file=-) \
    | tar --extract --directory="$copy" --file=-
cp -a "$source_dir/.git" "$copy/.git"
localedef -i de_DE -f UTF-8 "$work/locales/de_DE.UTF-8" 2>/dev/null || [ -d "$work/locales/de_DE.UTF-8" ] \
    || fail "cannot make the German locale (Debian's locales package)"
[ "$(umask)" = 0002 ] && second_umask=022 || second_umask=002
(
    cd "$copy"
    umask "$second_umask"
    export TZ=Pacific/Kiritimati LOCPATH="$work/locales"
    export LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8
    unset SOURCE_DATE_EPOCH
    cmake --preset default -DBUILD_TESTING=OFF >/dev/null
    cmake --build --preset default >/dev/null
    cpack -G DEB --config build/CPackConfig.cmake -B "$work/second/deb" >/dev/null
    cmake --preset arm64 -DBUILD_TESTING=OFF >/dev/null
    cmake --build --preset arm64 >/dev/null
    cpack -G DEB --config build-arm64/CPackConfig.cmake -B "$work/second/deb" >/dev/null
    cmake --preset windows -DBUILD_TESTING=OFF >/dev/null
    cmake --build --preset windows >/dev/null
    cpack -G ZIP --config build-windows/CPackConfig.cmake -B "$work/second/zip" >/dev/null
    cp build-windows/Morvelle-*-setup-x64.exe build-windows/Morvelle-*-qt-source.tar.xz "$work/second/"
) || fail "the second build failed"

differ=0
for first in "$work"/first/deb/*.deb "$work"/first/zip/*.zip "$work"/first/*.exe "$work"/first/*.tar.xz; do
    name="${first#"$work"/first/}"
    second="$work/second/$name"
    [ -f "$second" ] || { echo "the second build made no $name"; differ=1; continue; }
    if cmp -s "$first" "$second"; then
        echo "same bytes: $name ($(stat -c %s "$first") bytes, sha256 $(sha256sum "$first" | cut -c1-16))"
    else
        echo "DIFFERENT: $name"
        diffoscope --text - --max-report-size 200000 "$first" "$second" || true
        differ=1
    fi
done
[ "$differ" -eq 0 ] || fail "the two builds differ"

# Both builds ran on one file system, which lists a folder's names in the same
# order each time, so the comparison cannot catch an order taken from it: the
# zip must list its files in order of name.
for zip in "$work"/first/zip/*.zip; do
    python3 -c 'import sys, zipfile
names = [entry.filename for entry in zipfile.ZipFile(sys.argv[1]).infolist()]
sys.exit(names != sorted(names))' "$zip" || fail "$(basename "$zip") does not list its files in order of name"
done

# Kept only after a failure, to look into: two source trees and their builds.
rm -rf "$work"
