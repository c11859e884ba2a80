#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
# The README's pictures of the three windows are what the program draws:
# packaging/screenshots/take takes them afresh from the built program, and
# each must match the committed one pixel for pixel, but for what this
# desktop is known to draw otherwise than the one they were taken on
# (Debian 12: Qt 6.4, openbox 3.6.1).
#
# usage: readme_pictures.sh MORVELLE XCLIENT PICTURES SHOTS QT_VERSION
#   PICTURES    packaging/screenshots, with take and the committed pictures
#   SHOTS       where the fresh pictures go, kept for a look
#   QT_VERSION  the Qt the program is built with
set -euo pipefail

morvelle=$1 xclient=$2 pictures=$3 shots=$4 qt_version=$5
pixels=$(dirname "$(readlink -f "$0")")/pixels.py
fail() {
    echo "FAIL [readme pictures]: $*" >&2
    exit 1
}

# The largest difference of a channel (of 255) a pixel may show, by the
# versions of Qt and openbox, for the title, the clover and the result window.
openbox_version=$(openbox --version | sed -n '1s/^Openbox //p')
case $qt_version/$openbox_version in
6.4.*/3.6.1) levels=(0 0 0) ;; # where they are taken: the same pixels, run after run
# Qt 6.8 smooths the edges of the clovers' italic numbers otherwise, by up
# to 15 there; everything else, openbox's frames included, is the same.
6.8.*/3.6.1) levels=(0 15 0) ;;
*)
    echo "SKIP: the README's pictures are not measured on Qt $qt_version with openbox $openbox_version" >&2
    exit 77
    ;;
esac

rm -rf "$shots"
mkdir -p "$shots"
"$pictures/take" "$morvelle" "$xclient" "$shots" || fail "take could not take the pictures"

names=(title clover result) failures=0
for i in "${!names[@]}"; do
    committed=$pictures/${names[i]}.png fresh=$shots/${names[i]}.png
    read -r committed_size < <("$pixels" size "$committed") || fail "cannot read $committed"
    read -r fresh_size < <("$pixels" size "$fresh") || fail "cannot read $fresh"
    [ "$fresh_size" = "$committed_size" ] \
        || fail "${names[i]}.png: the program's window and frame are ${fresh_size/ /x} now, the README's ${committed_size/ /x}"
    read -r count largest region < <("$pixels" differing "$committed" "$fresh" "${levels[i]}") \
        || fail "cannot compare $committed with $fresh"
    if [ "$count" = 0 ]; then
        echo "${names[i]}.png: as the program draws it (no channel off by more than ${levels[i]}; the largest difference $largest)"
    else
        echo "FAIL [readme pictures]: ${names[i]}.png: $count pixels differ from the README's by more than ${levels[i]}" \
            "on a channel (by up to $largest), within $region: the program draws $fresh" >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" = 0 ] || fail "$failures of the README's pictures are not what the program draws; packaging/screenshots/take takes them anew"
