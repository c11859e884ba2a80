#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
#
# The built program on a Wayland compositor, worked as a user works it: keys
# and clicks go to the compositor's seat (a keyboard and a mouse that wlinput
# puts there before the program starts) and the compositor hands them to the
# window it chose. Its windows, their focus and the pointer over them are read
# off the wire between the program and the compositor (wayland_record.py).
#
# usage: wayland_input.sh COMPOSITOR CASE MORVELLE WLINPUT
#   COMPOSITOR  sway; labwc (Debian 13 on: elsewhere, without labwc, status 77)
#   CASE        keyboard  Space on the focused first clover, Return on 終了
#               mouse     a click on a clover, a click on 終了
set -euo pipefail

compositor=$1 test_case=$2 morvelle=$3 wlinput=$4
bound=60 # seconds: the limit for anything awaited; a loaded machine still passes
here=$(dirname "$(readlink -f "$0")")
work=$(mktemp -d)
started=()

# shellcheck source=processes.sh
source "$here/processes.sh"
# shellcheck source=compositors.sh
source "$here/compositors.sh"

note() { echo "[$compositor $test_case] $*"; }
# fail: what went wrong, then what the program did (what_the_program_did: its
# status or stacks, what it printed, the compositor's log), its windows and its
# seat's events on the wire.
fail() {
    echo "FAIL [$compositor $test_case]: $*" >&2
    what_the_program_did
    if [ -s "${record:-}" ]; then
        echo "--- its windows (INDEX WIDTH HEIGHT DECORATION TITLE)" >&2
        wayland_windows "$record" >&2 || true
        echo "--- its seat, the last events" >&2
        python3 "$here/wayland_windows.py" --input "$record" 2>&1 | tail -n 12 >&2 || true
    fi
    exit 1
}
clean_up_on_exit

if [ "$compositor" = labwc ] && ! command -v labwc >/dev/null; then
    release=$(cut -d. -f1 /etc/debian_version)
    # Debian has labwc from 13 on; ./setup.sh test installs it there.
    if [ "$release" -lt 13 ] 2>/dev/null; then
        echo "labwc is not installed, and Debian $release has no package of it: skipped"
        exit 77
    fi
    fail "labwc is not installed on Debian $release (./setup.sh test installs it)"
fi
case $compositor in
sway) start_sway ;;
labwc) start_labwc ;;
*) echo "no such compositor: $compositor" >&2; exit 2 ;;
esac

# The keyboard and the mouse, on the seat before the program starts and kept
# until the end.
coproc INPUT { exec "$wlinput" 2>"$work/wlinput.log"; }
started+=("$INPUT_PID")
read -r -t "$bound" ready output_width output_height <&"${INPUT[0]}" && [ "$ready" = ready ] \
    || fail "wlinput did not put a keyboard and a mouse on the seat"
note "a keyboard and a mouse on the seat of an output of ${output_width}x${output_height}"

# send COMMAND: one command to wlinput, back once the compositor has it; its answer in $answer.
send() {
    echo "$1" >&"${INPUT[1]}"
    read -r -t "$bound" answer <&"${INPUT[0]}" || fail "wlinput gave no answer to \"$1\""
    [[ $answer != error* ]] || fail "wlinput: $answer"
    note "sent: $answer"
}

# press NAME INDEX: presses and releases the key, and waits until the program
# is told of the press at its window INDEX (a key that ends the program may
# end it before the release comes).
press() {
    send "key $1"
    local code
    code=$(sed -n 's/.*(evdev \([0-9]*\))$/\1/p' <<<"$answer")
    wait_until "the program to be told of $1 pressed at window $2" got_key "$2" "$code" pressed
    note "the program was told of $1 pressed at window $2"
}
# got_key INDEX CODE STATE: the program was told of the key CODE in STATE at window INDEX.
got_key() { seat_events | grep -qx "key $1 $2 $3"; }

# The program as a user of the session starts it, through the recorder.
runtime=$work/runtime record=$work/morvelle.wire log=$work/morvelle.log
mkdir -m 0700 "$runtime"
record_wayland "$runtime" "$record"
env -u DISPLAY "${no_qt_settings[@]}" XDG_SESSION_TYPE=wayland XDG_RUNTIME_DIR="$runtime" \
    WAYLAND_DISPLAY="$recorded_display" LANG=C.UTF-8 "$morvelle" >"$log" 2>&1 &
pid=$!
started+=("$pid")
program_started "$pid" "$log"

# seat_events: the seat's events the program has had, as wayland_windows.py --input prints them.
seat_events() { python3 "$here/wayland_windows.py" --input "$record" || fail "could not read $record"; }
# focused_on INDEX: the keyboard focus is on the program's window INDEX.
focused_on() { [ "$(seat_events | grep '^keyboard ' | tail -n 1)" = "keyboard $1" ]; }
# pointer_near INDEX X Y: the pointer's last place the program was told of is
# on window INDEX, less than a pixel from X Y (a compositor may place a window
# at half a pixel: sway centres it so, and tells its place rounded); the place
# in pointer_place.
pointer_near() {
    local window x y
    read -r _ window x y < <(seat_events | grep '^pointer ' | tail -n 1) || return 1
    pointer_place="$x $y"
    [ "$window" = "$1" ] && awk -v x="$x" -v y="$y" -v tx="$2" -v ty="$3" \
        'BEGIN {exit !((x - tx) ^ 2 < 1 && (y - ty) ^ 2 < 1)}'
}
# window_field INDEX FIELD: a field of the window's line (2 width, 3 height, 5 title).
window_field() { wayland_windows "$record" | awk -v i="$1" -v f="$2" '$1 == i {print $f}'; }

# shown_and_focused INDEX WHAT: waits until the program has shown window INDEX
# and the compositor gave it the keyboard focus.
shown_and_focused() {
    wait_until "$2 (window $1 on the wire)" has_sized_windows "$record" "$1"
    wait_until "$2 to have the keyboard focus" focused_on "$1"
    note "$2: window $1, $(window_field "$1" 2)x$(window_field "$1" 3), has the keyboard focus"
}

# The window's place on the output: origin_x, origin_y of its content.
# sway tells it: the focused container's rect, and the content's place in it.
place_on_sway() {
    local index=$1 tree
    tree=$("${sway_msg[@]}" -t get_tree) || fail "swaymsg -t get_tree failed"
    read -r origin_x origin_y width height < <(python3 -c '
import json, sys
def nodes(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from nodes(child)
focused = [node for node in nodes(json.load(sys.stdin)) if node.get("focused")]
rect, content = focused[0]["rect"], focused[0]["window_rect"]
print(rect["x"] + content["x"], rect["y"] + content["y"], content["width"], content["height"])' <<<"$tree") \
        || fail "no focused window in sway's tree"
    [ "${width}x$height" = "$(window_field "$index" 2)x$(window_field "$index" 3)" ] \
        || fail "sway's focused window is ${width}x$height, not window $index"
}
# labwc has no such question. It centres each new window on the output (its
# configuration says so), so the output's centre lies on the window; the
# pointer is moved there and one step on, and the place in the window the
# program is told for that step gives the window's. The step tells the answer
# to the move apart from any earlier word of the pointer.
place_on_labwc() {
    local index=$1 x=$((output_width / 2)) y=$((output_height / 2))
    send "motion $x $y"
    send "motion $((x + 1)) $((y + 1))"
    wait_until "the program to be told of the pointer's step over window $index" stepped "$index" $((x + 1)) $((y + 1))
}
# stepped INDEX X Y: the last two places the program was told of are on window
# INDEX, one pixel apart each way, the last for X Y of the output; the
# window's origin on the output, rounded, in origin_x origin_y.
stepped() {
    local places
    places=$(seat_events | grep '^pointer ' | tail -n 2 | tr '\n' ' ')
    read -r origin_x origin_y < <(awk -v window="$1" -v x="$2" -v y="$3" -v places="$places" 'BEGIN {
        n = split(places, field, " ")
        if (n != 8 || field[2] != window || field[6] != window || field[7] - field[3] != 1 || field[8] - field[4] != 1)
            exit 1
        printf "%d %d\n", x - field[7] + 0.5, y - field[8] + 0.5
    }')
}

# click_on INDEX X Y WHAT: moves the pointer to X Y of window INDEX, waits
# until the program is told it is there, clicks, and waits until it is told
# of the press (the click may end it before the release comes).
click_on() {
    local index=$1 x=$2 y=$3
    "place_on_$compositor" "$index"
    note "window $index lies at $origin_x $origin_y of the output"
    send "motion $((origin_x + x)) $((origin_y + y))"
    wait_until "the pointer at $x $y of window $index" pointer_near "$index" "$x" "$y"
    note "the program is told the pointer is on $4, at $pointer_place of window $index"
    send "click left"
    wait_until "the program to be told of the left button pressed over window $index" got_button "$index" pressed
    note "the program was told of the left button pressed over window $index"
}
# got_button INDEX STATE: the program was told of the left button (evdev 272) in STATE over window INDEX.
got_button() { seat_events | grep -qx "button $1 272 $2"; }

# ended_well: the program ends by itself with status 0, having printed
# nothing, and showed no window but its three.
ended_well() {
    wait_until "the program to end" gone "$pid"
    program_ended "$pid"
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
    [ ! -s "$log" ] || fail "the program printed: $(head -c 400 "$log")"
    local count
    count=$(wayland_windows "$record" | wc -l)
    [ "$count" -eq 3 ] || fail "the program showed $count windows, not the title, the clovers and the result"
    note "the program ended with status 0, silent, after its 3 windows"
}

if [ "$compositor" = sway ]; then
    sway_msg=(swaymsg -s "$(ls "$work"/sway/sway-ipc.*.sock)")
fi

shown_and_focused 2 "the clover window"
case $test_case in
keyboard)
    press space 2
    shown_and_focused 3 "the result window"
    press Return 3
    ;;
mouse)
    # The fourth clover (Cmd1 index 3, at 56 112, 89x97), not the focused one, at its middle.
    click_on 2 100 160 "the fourth clover"
    shown_and_focused 3 "the result window"
    # 終了 (CmdEnd, at 96 240, 121x33), at its middle.
    click_on 3 156 256 "終了"
    ;;
*)
    echo "no such case: $test_case" >&2
    exit 2
    ;;
esac
ended_well
note passed
