#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
# The Windows build, from its distributable folder, under Wine on a virtual X
# server with openbox, driven from outside as a person would: the title shows,
# then the clover window; a click shows a fortune; a second start while the
# first runs ends at once; 終了 ends the program with status 0.
#
# usage: wine_e2e.sh MORVELLE_EXE ASSETS SHOTS
#   WINEPREFIX (made by make_prefix.sh) and WINEDEBUG come from the environment.
set -euo pipefail

exe=$1 assets=$2 shots=$3
test_case=wine
# shellcheck source=wine_run.sh
source "$(dirname "$(readlink -f "$0")")/wine_run.sh"

start_display 1024x768
# Nothing is hovered when the windows appear.
xdotool mousemove 0 0

note "start"
wine "$exe" >"$work/first.stdout" 2>"$work/first.stderr" &
first=$!
started+=("$first")

wait_until "the title window" one_window_of 200x199 ""
title=$window
wait_until "the title's first frame" drawn "$title" '#A7CAF0'
picture=$(client_picture "$title" title)
expect_colour "$picture" 2 2 '#A7CAF0' "title field, top left"
expect_share "$picture" 200x100+0+0 '#FD399E' 0.2 0.03 1 "pink lettering in the title's upper half"

clover_window_after "$title"

note "a second start while the first runs ends at once, status 0"
second_start_ends_at_once "$exe"
gone "$first" && fail "the first instance ended when a second started"

note "a click on a clover shows the result"
click_client "$main" $((104 + 44)) $((8 + 48))
wait_until "the result window after a click" one_window_of 306x280 "$main"
kekka=$window
wait_until "the result window's first frame" drawn "$kekka" '#A7CAF0'
rank=$(check_result "$kekka")
note "rank $rank shown"
shot result >/dev/null

note "終了 ends the program with status 0"
click_client "$kekka" $((96 + 60)) $((240 + 16))
wait_until "the program to end" gone "$first"
status=0
wait "$first" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
[ -z "$(morvelle_windows)" ] || fail "a Morvelle window still shows after the end"
note "passed"
