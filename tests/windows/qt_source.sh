#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
# The archive of Qt's source that goes beside the Windows program, unpacked
# into an empty folder as its receiver would: it holds what its README names,
# Debian's tools accept its source package, every patch applies exactly
# (--fuzz=0), and in the patched files every #endif closes the #if it names.
#
#   qt_source.sh ARCHIVE CHECK_GUARDS WORK
set -euo pipefail
archive=$1 check_guards=$2 work=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
tar --extract --file="$archive" --directory="$work"
top="$(basename "$archive" .tar.xz)"
[ "$(ls "$work")" = "$top" ] || fail "the archive does not unpack into one folder $top: $(ls "$work")"
cd "$work/$top"

for file in README build-qt.sh mingw-w64-x86_64.cmake copyright; do
    [ -f "$file" ] || fail "no $file in the archive"
done
[ -x build-qt.sh ] || fail "build-qt.sh is not executable"
dscs=(qt6-base_*.dsc)
[ ${#dscs[@]} -eq 1 ] && [ -f "${dscs[0]}" ] || fail "expected one qt6-base .dsc, found: ${dscs[*]}"
version="$(sed -n 's/^Version: //p' "${dscs[0]}")"
grep -qxF "Debian source package: qt6-base $version" README \
    || fail "README does not name the source package in the archive, qt6-base $version"
grep -qF -- "--source ." README || fail "README does not say how to build from the archive"

# dpkg-source checks each tarball against the .dsc's sizes and checksums.
dpkg-source -x "${dscs[0]}" src >/dev/null || fail "dpkg-source does not accept ${dscs[0]}"

patches=(qt-patches/*.patch)
[ -f "${patches[0]}" ] || fail "no patches in qt-patches/"
grep -qF "${patches[0]#qt-patches/}" README || fail "README does not name ${patches[0]}"
touched=()
for patch in "${patches[@]}"; do
    patch --quiet --fuzz=0 --directory=src --strip=1 --input="../$patch" \
        || fail "$patch does not apply exactly to the source in the archive"
    while read -r file; do touched+=("src/$file"); done < <(sed -n 's|^+++ b/\([^\t]*\).*|\1|p' "$patch")
done
"$check_guards" "${touched[@]}" || fail "an #endif in the patched files closes another #if than it names"
echo "$top: ${#patches[@]} patches applied exactly to qt6-base $version; ${#touched[@]} patched files' guards close in order"
# Kept only after a failure, to look into.
cd / && rm -rf "$work"
