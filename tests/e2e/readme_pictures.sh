#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
# The README's pictures of the windows are what the program draws:
# packaging/screenshots/take takes them afresh from the built program, and
# each must match the committed one pixel for pixel, but for what this
# desktop is known to draw otherwise than the one they were taken on.
#
# usage: readme_pictures.sh CASE MORVELLE XCLIENT PICTURES SHOTS QT_VERSION
#   CASE        openbox  the three windows, taken on Debian 12 (Qt 6.4, openbox 3.6.1)
#               gnome    the clover window in GNOME's look, taken on Debian 13 (Qt 6.8, mutter 48)
#   PICTURES    packaging/screenshots, with take and the committed pictures
#   SHOTS       where the fresh pictures go, kept for a look
#   QT_VERSION  the Qt the program is built with
set -euo pipefail

test_case=$1 morvelle=$2 xclient=$3 pictures=$4 shots=$5 qt_version=$6
pixels=$(dirname "$(readlink -f "$0")")/pixels.py
fail() {
    echo "FAIL [readme pictures, $test_case]: $*" >&2
    exit 1
}
not_measured() {
    echo "SKIP: the README's $test_case pictures are not measured on Qt $qt_version with $1" >&2
    exit 77
}

# The pictures, and the largest difference of a channel (of 255) a pixel of
# each may show, by the versions of Qt and of the window manager.
case $test_case in
openbox)
    names=(title clover result) take=()
    version=$(openbox --version | sed -n '1s/^Openbox //p')
    case $qt_version/$version in
    6.4.*/3.6.1) levels=(0 0 0) ;; # where they are taken: the same pixels, run after run
    # Qt 6.8 smooths the edges of the clovers' italic numbers otherwise, by up
    # to 15 there; everything else, openbox's frames included, is the same.
    6.8.*/3.6.1) levels=(0 15 0) ;;
    *) not_measured "openbox $version" ;;
    esac
    ;;
gnome)
    names=(gnome) take=(gnome)
    version=$(mutter --version | sed -n '1s/^mutter //p')
    case $qt_version/$version in
    6.8.*/48.*) levels=(0) ;; # where it is taken: the same pixels, run after run
    # Elsewhere the frame is another: mutter's own on Qt 6.4, another Adwaita on another Qt.
    *) not_measured "mutter $version" ;;
    esac
    ;;
*)
    echo "no such case: $test_case" >&2
    exit 2
    ;;
esac

rm -rf "$shots"
mkdir -p "$shots"
"$pictures/take" "${take[@]}" "$morvelle" "$xclient" "$shots" || fail "take could not take the pictures"

failures=0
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
        echo "FAIL [readme pictures, $test_case]: ${names[i]}.png: $count pixels differ from the README's by more than ${levels[i]}" \
            "on a channel (by up to $largest), within $region: the program draws $fresh" >&2
        failures=$((failures + 1))
    fi
done
[ "$failures" = 0 ] || fail "$failures of the README's pictures are not what the program draws; packaging/screenshots/take ${take[*]} takes them anew"
