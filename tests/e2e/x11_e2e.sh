#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
# The built program on a virtual X server with openbox, driven only from
# outside as a person would: the mouse, the keyboard, the window manager.
#
# usage: x11_e2e.sh CASE MORVELLE XCLIENT ASSETS SHOTS
#   CASE      mouse | keyboard | keypad | held | close | restart | doubleclick | nobus | slowwm | slowwmstart
#   XCLIENT   the xclient helper (WM_DELETE_WINDOW, _NET_WM_PING, how long a window showed, which show,
#             the program held at its drawn title)
#   ASSETS    the folder of the rank pictures, to tell which one is shown
#   SHOTS     where the screenshots go, kept for a look after a failure
# MORVELLE_EMULATOR, if set, is the command the program runs under: a cross
# build's program is started through it (qemu-aarch64-static for arm64).
set -euo pipefail

test_case=$1 morvelle=$2 xclient=$3 assets=$4 shots=$5
read -r -a emulator <<<"${MORVELLE_EMULATOR:-}"
bound=60 # seconds: the limit for anything awaited; a loaded machine still passes

work=$(mktemp -d)
started=() # every process started here, ended by its id on the way out
shot_number=0
mkdir -p "$shots"
rm -f "$shots/$test_case"-*.png

# shellcheck source=processes.sh
source "$(dirname "$(readlink -f "$0")")/processes.sh"
# shellcheck source=display.sh
source "$(dirname "$(readlink -f "$0")")/display.sh"
# shellcheck source=screen.sh
source "$(dirname "$(readlink -f "$0")")/screen.sh"

clean_up_on_exit

# --- The program -----------------------------------------------------------

# A runtime folder of its own, so no other run's instance counts as a previous one.
runtime_dir=$work/runtime
mkdir -m 0700 "$runtime_dir"
runs=0

# start_morvelle: starts the program; its id in $pid, output in $out.
start_morvelle() {
    runs=$((runs + 1))
    out=$work/morvelle-$runs
    XDG_RUNTIME_DIR=$runtime_dir LANG=C.UTF-8 "${emulator[@]}" "$morvelle" >"$out.stdout" 2>"$out.stderr" &
    pid=$!
    started+=("$pid")
    program_started "$pid" "$out.stderr" "$out.stdout"
}

# expect_exit PID STATUS: the process ends with STATUS, having printed nothing.
expect_exit() {
    local pid=$1 expected=$2 status
    wait_until "process $pid to end" gone "$pid"
    program_ended "$pid"
    [ "$status" -eq "$expected" ] || fail "process $pid ended with status $status, expected $expected"
    local file
    for file in "$work"/morvelle-*.std*; do
        [ -s "$file" ] && fail "the program printed to $(basename "$file"): $(head -c 400 "$file")"
    done
    return 0
}

no_window_left() {
    [ -z "$(visible_windows "$1")" ] || fail "process $1 ended but a window of it still shows"
    local left
    left=$("$xclient" visible name Morvelle) || fail "could not list the windows named Morvelle"
    [ -z "$left" ] || fail "a Morvelle window still shows: $left"
}

# icon_sizes WINDOW SIZE...: the window's icon has a drawing of each size.
icon_sizes() {
    local icons size
    icons=$(xprop -id "$1" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' || true)
    shift
    for size in "$@"; do
        grep -q "($size x $size)" <<<"$icons" || return 1
    done
}

# check_clover_window_icon WINDOW: the program's icon, drawn for each size a
# task bar or switcher asks for up to 200 % (Qt's X11 windows carry no drawing
# above 128 pixels). It comes just after the window's first frame.
check_clover_window_icon() {
    wait_until "the clover window's icon in every size" icon_sizes "$1" 16 24 32 48 64 128
}

# The program has handled every event sent before this.
settled() { "$xclient" ping "$1" "$bound" || fail "window $1 does not answer"; }

# title_made PID: the program's first window exists, mapped or not; its id goes to $window.
title_made() {
    window=$(xdotool search --all --pid "$1" --name '^Morvelle$' 2>/dev/null | head -n1)
    [ -n "$window" ]
}

focused_on() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# --- One run ---------------------------------------------------------------

# run_to_clover_window: starts the program, checks the title and waits for the
# clover window, which comes by itself; sets $title and $main.
run_to_clover_window() {
    start_morvelle
    hold_title "$pid"
    check_title "$title"
    kill -CONT "$pid"
    next_window "$pid" "$title" "the clover window after the title"
    main=$window
    check_clover_window "$main"
    check_clover_window_icon "$main"
}

if [ "$test_case" = slowwmstart ]; then
    # openbox held for a second and a half just after it says it manages the
    # screen, before its event loop, as a loaded machine may hold it: by an
    # "openbox" first in PATH that runs the real one.
    mkdir "$work/held-openbox"
    cat >"$work/held-openbox/openbox" <<EOF
#!/usr/bin/env bash
"$(command -v openbox)" "\$@" &
held=\$!
trap 'kill -CONT \$held; kill \$held; wait \$held; exit' TERM
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do :; done
kill -STOP \$held
sleep 1.5
kill -CONT \$held
wait \$held
EOF
    chmod +x "$work/held-openbox/openbox"
    PATH=$work/held-openbox:$PATH
fi
start_display 1024x768

case $test_case in
mouse)
    start_morvelle
    hold_title "$pid"
    check_title "$title"
    # A click on the title does nothing. Made while the program is held, it is
    # in its queue while the title shows; the point lies over the clover
    # window's background too, should the title's second be up first.
    click_client "$title" 100 3
    kill -CONT "$pid"
    next_window "$pid" "$title" "the clover window after the title"
    main=$window
    check_clover_window "$main"
    check_clover_window_icon "$main"
    first=$pid
    before=$(client_picture "$main" clover-before)
    note "a second start ends at once and leaves the first alone"
    start_morvelle
    expect_exit "$pid" 0
    gone "$first" && fail "the first instance ended with the second"
    [ "$(visible_windows "$first")" = "$main" ] || fail "the first instance's windows changed"
    same_picture() {
        local after
        after=$(client_picture "$main" clover-after)
        # No pixel differs by more than 5 of 255 (2 %) on a channel.
        local differ
        read -r differ _ < <("$pixels" differing "$before" "$after" 5) && [ "$differ" = 0 ]
    }
    wait_until "the first instance's clover window to look as before" same_picture
    note "a click on a clover shows the result"
    click_client "$main" $((104 + 44)) $((8 + 48))
    next_window "$first" "$main" "the result window after a click"
    rank=$(check_result "$window")
    note "rank $rank shown"
    click_client "$window" $((96 + 60)) $((240 + 16))
    expect_exit "$first" 0
    no_window_left "$first"
    ;;
keyboard | keypad)
    # The focused first clover, then the focused end button: Space and Return both
    # press, and so does the keypad's Enter.
    key_pairs=("space Return" "Return space")
    [ "$test_case" = keypad ] && key_pairs=("KP_Enter KP_Enter")
    for keys in "${key_pairs[@]}"; do
        read -r choose finish <<<"$keys"
        note "keys: $choose, then $finish"
        run_to_clover_window
        wait_until "the clover window to have the keyboard focus" focused_on "$main"
        xdotool key "$choose"
        next_window "$pid" "$main" "the result window after $choose"
        kekka=$window
        check_result "$kekka" >/dev/null
        wait_until "the result window to have the keyboard focus" focused_on "$kekka"
        settled "$kekka" # the key that chose has been let go, and ended nothing
        gone "$pid" && fail "the key that chose a clover also ended the program"
        xdotool key "$finish"
        expect_exit "$pid" 0
        no_window_left "$pid"
    done
    ;;
held)
    # A held key repeats, and on X11 a repeat may come as a release and a new
    # press. The held key chooses a clover (at once, or when let go), but none
    # of its repeats may work the result window's end button: only a new press.
    for key in Return space; do
        note "$key held for 2 s"
        run_to_clover_window
        wait_until "the clover window to have the keyboard focus" focused_on "$main"
        xdotool keydown "$key"
        sleep 2
        xdotool keyup "$key"
        result_or_end() { gone "$pid" || have_one_new_window "$pid" "$main"; }
        wait_until "the result window after $key" result_or_end
        gone "$pid" && fail "holding $key on a clover ended the program"
        kekka=$window
        check_result "$kekka" >/dev/null
        settled "$kekka" # every repeat and the release have been handled
        gone "$pid" && fail "holding $key on a clover ended the program"
        [ "$(visible_windows "$pid")" = "$kekka" ] || fail "the result window went after $key was held"
        wait_until "the result window to have the keyboard focus" focused_on "$kekka"
        xdotool key "$key"
        expect_exit "$pid" 0
        no_window_left "$pid"
    done
    ;;
close)
    # The window manager's close on each window. openbox offers none for a splash
    # screen, so the title gets WM_DELETE_WINDOW as a task bar or another WM sends it.
    for target in title main result; do
        note "closing the $target window"
        if [ "$target" = title ]; then
            # It must reach the title while it shows: the program is held at the
            # title's first frame while the close is sent, and it is in the
            # program's queue before the title's second can be up. A close that
            # reached the title while it showed must end the program.
            start_morvelle
            hold_title "$pid"
            "$xclient" delete "$title" || fail "the close could not be sent to the title"
            kill -CONT "$pid"
            ended_or_moved_on() { gone "$pid" || have_one_new_window "$pid" "$title"; }
            wait_until "the program to end or show its clover window" ended_or_moved_on
            gone "$pid" || fail "the title window ignored a close that reached it while it showed"
        else
            run_to_clover_window
            window=$main
            if [ "$target" = result ]; then
                click_client "$main" $((8 + 44)) $((8 + 48))
                next_window "$pid" "$main" "the result window"
            fi
            wait_until "the $target window to have the keyboard focus" focused_on "$window"
            xdotool key alt+F4 # openbox's close
        fi
        expect_exit "$pid" 0
        no_window_left "$pid"
    done
    ;;
restart)
    run_to_clover_window
    note "SIGKILL, then a new start"
    kill -KILL "$pid"
    expect_exit "$pid" 137
    run_to_clover_window
    click_client "$main" $((152 + 44)) $((112 + 48))
    next_window "$pid" "$main" "the result window"
    check_result "$window" >/dev/null
    click_client "$window" $((96 + 60)) $((240 + 16))
    expect_exit "$pid" 0
    no_window_left "$pid"
    ;;
doubleclick)
    run_to_clover_window
    click_client "$main" $((200 + 44)) $((8 + 48)) 2
    next_window "$pid" "$main" "the result window after a double click"
    kekka=$window
    settled "$kekka" # the second click has been handled too
    all=$(xdotool search --pid "$pid" 2>/dev/null || true)
    results=0
    for w in $all; do
        read -r _ _ width height < <(geometry "$w")
        [ "${width}x$height" = 306x280 ] && results=$((results + 1))
    done
    [ "$results" -eq 1 ] || fail "a double click made $results result windows"
    [ "$(visible_windows "$pid")" = "$kekka" ] || fail "other windows show beside the result"
    check_result "$kekka" >/dev/null
    click_client "$kekka" $((96 + 60)) $((240 + 16))
    expect_exit "$pid" 0
    no_window_left "$pid"
    ;;
nobus)
    # No session bus at all, as in a bare X session: the program must not start
    # one. D-Bus autolaunch would announce the bus it started on the display.
    unset DBUS_SESSION_BUS_ADDRESS
    run_to_clover_window
    settled "$main"
    for w in $(xwininfo -root -children | awk '$1 ~ /^0x/ { print $1 }'); do
        bus=$(xprop -id "$w" _DBUS_SESSION_BUS_PID 2>/dev/null | sed -n 's/.* = //p')
        if [ -n "$bus" ]; then
            started+=("$bus") # ended with the rest on the way out
            fail "the program started a session bus (dbus-daemon $bus)"
        fi
    done
    click_client "$main" $((8 + 44)) $((8 + 48))
    next_window "$pid" "$main" "the result window"
    click_client "$window" $((96 + 60)) $((240 + 16))
    expect_exit "$pid" 0
    ;;
slowwm)
    # A window manager busy for longer than the title's second: the title must
    # still show for its second, counted from when it is on the screen.
    kill -STOP "$openbox"
    start_morvelle
    wait_until "the title window to be made" title_made "$pid"
    title=$window
    "$xclient" shown "$title" "$bound" >"$work/shown" &
    watcher=$!
    started+=("$watcher")
    sleep 2 # the window manager, stopped, cannot put the title up
    kill -CONT "$openbox"
    # openbox may have read the map request into its queue just before it was
    # stopped; then it waits for a further event before it acts on it. Give it
    # harmless ones (stay on the first desktop) until the title has come and gone.
    nudged() { xdotool set_desktop 0; gone "$watcher"; }
    wait_until "the title to come and go" nudged
    wait "$watcher" || fail "the title never showed: $(cat "$work/shown")"
    shown_ms=$(cat "$work/shown")
    note "the title showed for $shown_ms ms"
    [ "$shown_ms" -ge 800 ] || fail "the title showed for $shown_ms ms, not about a second"
    next_window "$pid" "$title" "the clover window after the title"
    check_clover_window "$window"
    check_clover_window_icon "$window"
    kill "$pid"
    wait_until "the program to end on SIGTERM" gone "$pid"
    program_ended "$pid"
    [ "$status" -eq $((128 + 15)) ] || fail "the program ended by itself, with status $status"
    ;;
slowwmstart)
    # A window the program maps while openbox is on its way to its event loop
    # shows all the same: the program starts only once openbox answers from it.
    run_to_clover_window
    click_client "$main" $((8 + 44)) $((8 + 48))
    next_window "$pid" "$main" "the result window"
    click_client "$window" $((96 + 60)) $((240 + 16))
    expect_exit "$pid" 0
    ;;
*)
    fail "no such case: $test_case"
    ;;
esac
note "passed"
