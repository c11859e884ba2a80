#!/usr/bin/env bash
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
bound=120 # seconds: Wine starts slowly on a loaded machine

work=$(mktemp -d)
started=()
shot_number=0
mkdir -p "$shots"
rm -f "$shots/$test_case"-*.png

e2e="$(dirname "$(readlink -f "$0")")/../e2e"
# shellcheck source=../e2e/processes.sh
source "$e2e/processes.sh"
# shellcheck source=../e2e/display.sh
source "$e2e/display.sh"
# shellcheck source=../e2e/screen.sh
source "$e2e/screen.sh"
# shellcheck source=wine_windows.sh
source "$(dirname "$(readlink -f "$0")")/wine_windows.sh"

cleanup() {
    local status=$?
    end_started
    # This prefix's Wine server, which outlives its last program by a few seconds.
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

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

wait_until "the clover window after the title" one_window_of 305x278 "$title"
main=$window
wait_until "the clover window's first frame" drawn "$main" '#A7CAF0'
check_clover_window "$main"

note "a second start while the first runs ends at once, status 0"
status=0
timeout "$bound" wine "$exe" >"$work/second.stdout" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the second start ended with status $status"
gone "$first" && fail "the first instance ended when a second started"
[ "$(morvelle_windows)" = "$main" ] || fail "the second start changed the windows: $(morvelle_windows | tr '\n' ' ')"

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
