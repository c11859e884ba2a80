#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
#
# The built program on GNOME's own compositor, mutter (headless, with Xwayland
# beside it), started as a user starts it from a GNOME Wayland login: every
# window but the title has a frame with the caption "Morvelle", drawn by
# whoever the compositor leaves it to, and closing through it ends the program.
#
# usage: gnome_e2e.sh CASE MORVELLE XCLIENT ASSETS SHOTS
#   CASE  session      the session as it comes: on Qt 6.4 the windows reach mutter
#                      through Xwayland; Qt 6.8 draws GNOME's frame on Wayland
#         wayland      the user asked for Wayland (QT_QPA_PLATFORM=wayland): Qt draws the frame
#         no-xwayland  a session without Xwayland: Qt draws the frame
set -euo pipefail

test_case=$1 morvelle=$2 xclient=$3 assets=$4 shots=$5
bound=60 # seconds: the limit for anything awaited; a loaded machine still passes
here=$(dirname "$(readlink -f "$0")")

work=$(mktemp -d)
started=() # every process started here, ended by its id on the way out
shot_number=0
mkdir -p "$shots"
rm -f "$shots/$test_case"-*.png

# shellcheck source=processes.sh
source "$here/processes.sh"
# shellcheck source=display.sh
source "$here/display.sh"
# shellcheck source=screen.sh
source "$here/screen.sh"
# shellcheck source=compositors.sh
source "$here/compositors.sh"

record=$work/morvelle.wire # what the program says on Wayland (start_morvelle)
clean_up_on_exit "$work/mutter.log" 20 "$record.log" 20

drawn() {
    timeout 20 import -window "$1" -crop 5x5+1+1 +repage "$work/corner.png" </dev/null 2>/dev/null || return 1
    local part
    part=$(share "$work/corner.png" 5x5+0+0 "$2" 0.06) || fail "could not read the corner of window $1"
    awk "BEGIN {exit !($part > 0.9)}"
}
client_picture() {
    local frame fx fy x y w h file
    frame=$(frame_of "$1")
    read -r fx fy _ _ < <(geometry "$frame")
    read -r x y w h < <(geometry "$1")
    file=$(shot_window "$frame" "$2")
    "$pixels" save "$file" "$work/$2.png" "${w}x$h+$((x - fx))+$((y - fy))" || fail "could not cut the $2 window from $file"
    echo "$work/$2.png"
}

# start_morvelle [VAR=VALUE...]: the program, as a GNOME login starts it,
# reaching mutter through a recorder of what it says on Wayland ($record).
start_morvelle() {
    record_wayland "$work/runtime" "$record"
    env "${no_qt_settings[@]}" "${gnome_login[@]}" "$@" XDG_RUNTIME_DIR="$work/runtime" \
        WAYLAND_DISPLAY="$recorded_display" LANG=C.UTF-8 "$morvelle" >"$work/morvelle.stdout" 2>"$work/morvelle.stderr" &
    pid=$!
    started+=("$pid")
    program_started "$pid" "$work/morvelle.stderr" "$work/morvelle.stdout"
}
mkdir -m 0700 "$work/runtime"

# --- The windows on Wayland, framed by Qt ----------------------------------

# expect_framed_by_qt: the program's windows on Wayland, where mutter draws no
# frames: the title without one, the clover window with Qt's.
expect_framed_by_qt() {
    wait_until "the clover window on Wayland" has_sized_windows "$record" 2
    local windows
    windows=$(wayland_windows "$record")
    local index width height decoration caption
    while read -r index width height decoration caption; do
        case $index in
        1) [ "$width"x"$height" = 200x199 ] || fail "the title has a frame: ${width}x$height" ;;
        2)
            [ "$caption" = Morvelle ] || fail "the clover window's caption: $caption"
            [ "$width" -ge 305 ] && [ "$height" -ge $((278 + 20)) ] \
                || fail "the clover window has no frame: ${width}x$height for its 305x278"
            note "clover window ${width}x$height with Qt's frame, decoration $decoration"
            ;;
        esac
    done <<<"$windows"
}

run_wayland() {
    start_morvelle "$@"
    expect_framed_by_qt
    kill "$pid"
}

# run_session_in_gnome_look: the session as it comes, on a Qt that frames in
# shared memory: Wayland at once, nothing asked before, GNOME's look (Qt's
# adwaita plugin), no EGL, nothing through Xwayland.
run_session_in_gnome_look() {
    expect_framed_by_qt
    grep -q '/wayland-decoration-client/libadwaita\.so' "/proc/$pid/maps" \
        || fail "the frame is not GNOME's look: $(grep -o '/[^ ]*wayland-decoration-client/[^ ]*' "/proc/$pid/maps" | sort -u | tr '\n' ' ')"
    ! uses_egl "$pid" || fail "the program loaded EGL: $(grep -Eo '/[^ ]*(libEGL_mesa|libLLVM|_dri)[^ ]*' "/proc/$pid/maps" | sort -u | tr '\n' ' ')"
    local clients
    clients=$(wayland_clients "$record") || fail "could not read $record"
    [ "$clients" = 1 ] || fail "the program connected to mutter $clients times: it asked before Qt connected"
    [ -z "$(visible_windows "$pid")" ] || fail "a window showed through Xwayland too"
    note "Qt $qt: on Wayland in GNOME's look, one connection, no EGL"
    kill "$pid"
}

# --- The windows through Xwayland, framed by mutter ------------------------

run_session() {
    # The title shows for a second only: the program is held while the test
    # reads what the window manager made of it.
    title=$("$xclient" stop-at-shown "$pid" "$bound") \
        || fail "no window of the program showed through Xwayland$(has_sized_windows "$record" 1 && echo ': it went to Wayland')"
    expect_size "$title" 200x199 "the title window"
    local extents types
    extents=$(frame_extents "$title") || fail "the title is gone"
    types=$(xprop -id "$title" _NET_WM_WINDOW_TYPE) || fail "the title is gone"
    [ "$extents" = "0 0 0 0" ] || fail "the title has a frame: $extents"
    [[ $types == *"= _NET_WM_WINDOW_TYPE_SPLASH"* ]] || fail "the title is not a splash screen: $types"
    kill -CONT "$pid"
    next_window "$pid" "$title" "the clover window"
    main=$window
    "$xclient" ping "$main" "$bound" || fail "the clover window does not answer"
    wait_until "the clover window's first frame" drawn "$main" "$light_blue"
    check_clover_window "$main"
    expect_framed "$main" "the clover window" clover-framed
    ! uses_egl "$pid" || fail "the program loaded EGL on X11"
    # What it sent on Wayland: the question about frames, and no window.
    local requests
    requests=$(wayland_requests "$record") || fail "could not read $record"
    grep -qx 'wl_display.get_registry' <<<"$requests" || fail "the program did not ask mutter about frames"
    ! grep -qx 'xdg_surface.get_toplevel' <<<"$requests" || fail "the program made a window on Wayland too"

    click_client "$main" $((104 + 44)) $((8 + 40))
    next_window "$pid" "$main" "the result window"
    kekka=$window
    "$xclient" ping "$kekka" "$bound" || fail "the result window does not answer"
    wait_until "the result window's first frame" drawn "$kekka" "$light_blue"
    note "rank $(check_result "$kekka") shown"
    expect_framed "$kekka" "the result window" result-framed

    # The frame's close button: mutter takes clicks on its frames from its own
    # input devices, which no outside program drives here; it sends what the
    # button sends, WM_DELETE_WINDOW, once.
    "$xclient" delete "$kekka"
    wait_until "the program to end after its window was closed" gone "$pid"
    local status
    program_ended "$pid"
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
    [ -z "$(visible_windows "$pid")" ] || fail "a window still shows"
}

case $test_case in
session)
    start_gnome 1024x768
    start_morvelle
    wait_until "the program to load Qt" qt_version_of "$pid"
    qt=$(qt_version_of "$pid")
    if frames_in_shared_memory "$qt"; then run_session_in_gnome_look; else run_session; fi
    ;;
wayland)
    start_gnome 1024x768
    run_wayland QT_QPA_PLATFORM=wayland
    ;;
no-xwayland)
    start_gnome 1024x768 --no-x11
    run_wayland # start_gnome left no DISPLAY
    ;;
*)
    echo "no such case: $test_case" >&2
    exit 2
    ;;
esac
note passed
