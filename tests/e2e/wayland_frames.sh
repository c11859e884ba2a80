#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
#
# The built program on Wayland compositors without Xwayland, started as a user
# starts it: its windows are framed, by the compositor where it draws frames
# (and then the program stays lean: no EGL, no GPU libraries), by Qt where it
# leaves them to its clients. It prints nothing, and a user's own
# choice of Qt's buffer integration still holds.
#
# usage: wayland_frames.sh CASE MORVELLE SHOTS
#   CASE  weston  a compositor that leaves frames to its clients (as GNOME's does)
#         sway    a compositor that draws frames itself
set -euo pipefail

test_case=$1 morvelle=$2 shots=$3
bound=60 # seconds: the limit for anything awaited; a loaded machine still passes
here=$(dirname "$(readlink -f "$0")")
pixels=$here/pixels.py # what a picture shows, read from its pixels
work=$(mktemp -d)
started=()
mkdir -p "$shots"
rm -f "$shots/$test_case"-*.png

# shellcheck source=processes.sh
source "$here/processes.sh"
# shellcheck source=compositors.sh
source "$here/compositors.sh"

fail() {
    echo "FAIL [$test_case]: $*" >&2
    local log
    for log in "$work"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log")" >&2; tail -n 15 "$log" >&2; }
    done
    what_the_program_did
    exit 1
}
note() { echo "[$test_case] $*"; }
clean_up_on_exit

runs=0
# run_to_clover_window [VAR=VALUE...]: starts the program as a user of a
# Wayland session does, through a recorder of its own, and waits until it has
# given the clover window its size; its id in $pid, its standard error in
# $log, its windows ("INDEX WIDTH HEIGHT DECORATION TITLE" a line) in $windows.
run_to_clover_window() {
    runs=$((runs + 1))
    local runtime=$work/runtime-$runs record=$work/morvelle-$runs.wire
    mkdir -m 0700 "$runtime"
    record_wayland "$runtime" "$record"
    log=$work/morvelle-$runs.log
    env -u DISPLAY -u QT_QPA_PLATFORM -u QT_WAYLAND_CLIENT_BUFFER_INTEGRATION -u QT_WAYLAND_DISABLE_WINDOWDECORATION \
        XDG_SESSION_TYPE=wayland XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$recorded_display" LANG=C.UTF-8 "$@" \
        "$morvelle" 2>"$log" >"$work/morvelle-$runs.stdout" &
    pid=$!
    started+=("$pid")
    program_started "$pid" "$log" "$work/morvelle-$runs.stdout"
    wait_until "the clover window" has_sized_windows "$record" 2
    windows=$(wayland_windows "$record")
}

# clover_window FIELD: a field of the clover window's line (2 width, 3 height, 4 decoration, 5 title).
clover_window() { awk -v f="$1" '$1 == 2 {print $f}' <<<"$windows"; }

# expect_silent: once the program has ended, it has printed nothing.
expect_silent() {
    gone "$pid" || fail "the program still runs: what it prints is not all there yet"
    [ ! -s "$log" ] || fail "the program printed: $(head -c 400 "$log")"
}

# light_blue_on_screen: the screen, in $shot, shows the clover window's light
# blue at its size at least; where, in bw bh bx by.
light_blue_on_screen() { weston_screenshot "$shot" && light_blue_in "$shot"; }

# stop: ends the program, which runs on until it is told to.
stop() {
    kill "$pid"
    local status
    program_ended "$pid"
    [ "$status" -eq $((128 + 15)) ] || fail "the program ended by itself, with status $status"
}

case $test_case in
weston)
    start_weston --debug # --debug lets weston-screenshooter take the screen
    run_to_clover_window
    [ "$(clover_window 5)" = Morvelle ] || fail "the clover window's caption: $(clover_window 5)"
    [ "$(clover_window 2)" -ge 305 ] && [ "$(clover_window 3)" -ge $((278 + 20)) ] \
        || fail "the clover window has no frame: $(clover_window 2)x$(clover_window 3) for its 305x278"
    # The frame as the user sees it: a light title bar over the clover window's
    # light blue, with the caption and the buttons drawn on it.
    shot=$shots/$test_case-clover-framed.png
    wait_until "the clover window's light blue on the screen (see $shot)" light_blue_on_screen
    bar="${bw}x20+$bx+$((by - 22))"
    # The caption and the buttons are grey on light grey: the window has no keyboard focus here.
    read -r light ink < <("$pixels" luma "$shot" "$bar" 0.8) || fail "could not read the title bar $bar of $shot"
    awk "BEGIN {exit !($light > 0.7 && $ink > 0.01)}" \
        || fail "no title bar with a caption above the clover window: $light light, $ink ink in $bar, see $shot"
    note "the clover window with Qt's frame, $(clover_window 2)x$(clover_window 3); $shot"
    stop
    expect_silent
    ;;
sway)
    start_sway
    run_to_clover_window
    [ "$(clover_window 4)" = server ] || fail "sway was not left to draw the frame: decoration $(clover_window 4)"
    [ "$(clover_window 2)x$(clover_window 3)" = 305x278 ] \
        || fail "the program drew a frame of its own too: $(clover_window 2)x$(clover_window 3) for its 305x278"
    [ "$(clover_window 5)" = Morvelle ] || fail "the clover window's caption: $(clover_window 5)"
    ! uses_egl "$pid" || fail "the program loaded EGL: $(egl_libraries "$pid")"
    qt=$(qt_version_of "$pid") || fail "no Qt in the program's memory map"
    stop
    expect_silent
    note "sway draws the frame; the program drew none and loaded no EGL (Qt $qt)"

    # The user's choice of integration holds. Qt 6.4 loads the one it is told
    # as it connects, whatever its windows; Qt 6.8 only for an OpenGL window,
    # which the program's windows are where the user also has the widgets
    # drawn through OpenGL (QT_WIDGETS_RHI=1).
    user=(QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=wayland-egl)
    printf '%s\n' 6.8 "$qt" | sort -C -V && user+=(QT_WIDGETS_RHI=1) # Qt 6.8 or later
    run_to_clover_window "${user[@]}"
    uses_egl "$pid" || fail "the user's ${user[*]} was overridden: no EGL loaded on Qt $qt"
    stop
    note "the user's ${user[*]} holds on Qt $qt"
    ;;
*)
    echo "no such case: $test_case" >&2
    exit 2
    ;;
esac
note passed
