#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
#
# The built program on each Wayland desktop of the Debian it runs on, started
# as a user of that session starts it, and one whole draw, driven through the
# accessibility bus as a screen reader or a switch user drives it, which works
# on every compositor: the clover window, a clover pressed, the result window
# with its rank, 終了 pressed, status 0, nothing printed. On the way: the route
# it took (Wayland, or X11 through Xwayland) as expected for the Qt it runs on,
# its frame seen from the compositor's side or in pixels, no EGL loaded where
# it needs none, and its peak memory, noted.
#
# usage: wayland_desktops.sh CASE MORVELLE XCLIENT PROBE SHOTS
#   CASE  labwc, sway    wlroots compositors that draw frames (screenshot: grim)
#         kwin           KDE Plasma's, with Breeze frames (its scripting reports
#                        each window's frame against its client area)
#         gnome          mutter with Xwayland, as a GNOME Wayland login has it
#         gnome-no-xwayland  mutter alone
#         weston         leaves frames to the program (weston-screenshooter)
#   On mutter, Qt's frame is read off the buffers the program gives it, kept by
#   the recorder between them (wayland_record.py --pictures).
#   A compositor not packaged for this Debian skips (77); from Debian 13 on,
#   every one is, and a missing one fails.
set -euo pipefail

test_case=$1 morvelle=$2 xclient=$3 probe=$4 shots=$5/wayland-desktops/$1
bound=60 # seconds: the limit for anything awaited; a loaded machine still passes
here=$(dirname "$(readlink -f "$0")")

case $test_case in
labwc) needs=(labwc grim) ;;
sway) needs=(sway grim) ;;
kwin) needs=(kwin_wayland /usr/lib/x86_64-linux-gnu/qt6/plugins/org.kde.kdecoration3/org.kde.breeze.so) ;;
gnome) needs=(mutter Xwayland) ;;
gnome-no-xwayland) needs=(mutter) ;;
weston) needs=(weston weston-screenshooter) ;;
*)
    echo "no such case: $test_case" >&2
    exit 2
    ;;
esac
debian=$(cut -d. -f1 /etc/debian_version)
for tool in "${needs[@]}"; do
    if [[ $tool == /* ]]; then
        [ ! -e "$tool" ] || continue
    elif command -v "$tool" >/dev/null; then
        continue
    fi
    if [[ $debian =~ ^[0-9]+$ ]] && [ "$debian" -lt 13 ]; then
        echo "[$test_case] skipped: $tool is not installed, and Debian $debian's suite does without it"
        exit 77
    fi
    echo "FAIL [$test_case]: $tool is missing; Debian $debian's suite needs it (./setup.sh test installs it)" >&2
    exit 1
done

work=$(mktemp -d)
started=() # every process started here, ended by its id on the way out
shot_number=0
mkdir -p "$shots"
rm -f "$shots"/*

# shellcheck source=processes.sh
source "$here/processes.sh"
# shellcheck source=display.sh
source "$here/display.sh"
# shellcheck source=compositors.sh
source "$here/compositors.sh"

record=$work/morvelle.wire # what the program and the compositor say, off the wire
# A failure says what the program did (what_the_program_did: its status or
# stacks, what it printed, the compositor's log) and the windows it showed on Wayland.
fail() {
    echo "FAIL [$test_case]: $*" >&2
    what_the_program_did
    [ ! -s "$record" ] || echo "its windows on Wayland (index width height decoration title):" \
        "$(wayland_windows "$record" 2>&1 | tr '\n' ';')" >&2
    exit 1
}
note() { echo "[$test_case] $*"; }
compositor=${test_case%-no-xwayland}
compositor=${compositor/gnome/mutter}
clean_up_on_exit "$work/$compositor.log" 20 "$record.log" 10

# --- The session ---------------------------------------------------------

# A login's home and session bus, with the desktop's accessibility setting on
# (kept by dconf) and the accessibility bus, which the session starts.
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
unset DISPLAY WAYLAND_DISPLAY AT_SPI_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_ACCESSIBILITY
start_session_bus
gsettings set org.gnome.desktop.interface toolkit-accessibility true
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress >/dev/null \
    || fail "the accessibility bus could not be started"
a11y_enabled() {
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.freedesktop.DBus.Properties.Get org.a11y.Status IsEnabled 2>/dev/null | grep -q true
}
wait_until "the accessibility bus to report accessibility on" a11y_enabled

# What each session tells its programs about the desktop.
case $test_case in
labwc) start_labwc && desktop=(XDG_CURRENT_DESKTOP=labwc:wlroots) ;;
sway) start_sway && desktop=(XDG_CURRENT_DESKTOP=sway) ;;
kwin) start_kwin && desktop=(XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=6 KDE_FULL_SESSION=true) ;;
gnome) start_gnome 1024x768 && desktop=("${gnome_login[@]}") ;;
gnome-no-xwayland) start_gnome 1024x768 --no-x11 && desktop=("${gnome_login[@]}") ;;
weston) start_weston --debug && desktop=(XDG_CURRENT_DESKTOP=weston) ;; # --debug: for weston-screenshooter
esac

# --- The program ---------------------------------------------------------

mkdir -m 0700 "$work/runtime"
pictures= # where the recorder keeps what the program gives mutter to show
case $test_case in gnome*) pictures=$work/pictures && mkdir "$pictures" ;; esac
record_wayland "$work/runtime" "$record" "$pictures"
env "${no_qt_settings[@]}" XDG_SESSION_TYPE=wayland "${desktop[@]}" XDG_RUNTIME_DIR="$work/runtime" \
    WAYLAND_DISPLAY="$recorded_display" LANG=C.UTF-8 "$morvelle" >"$work/morvelle.stdout" 2>"$work/morvelle.stderr" &
pid=$!
started+=("$pid")
program_started "$pid" "$work/morvelle.stderr" "$work/morvelle.stdout"

# drive STEP [ARGUMENT]: one step of the draw through AT-SPI (a11y_probe.py drive).
# The tree is read once the window before has gone: a question about a window
# the program is deleting makes Qt warn on its standard error.
drive() { /usr/bin/python3 "$probe" drive "$pid" "$@" || fail "the step \"$*\" through the accessibility bus failed"; }

qt_loaded() {
    ! gone "$pid" || fail "the program ended at its start"
    qt=$(qt_version_of "$pid") && [ -n "$qt" ]
}
wait_until "the program to load Qt" qt_loaded
qt68=$(frames_in_shared_memory "$qt" && echo yes || true)

# Who frames the windows: the compositor where it draws frames; Qt where it
# leaves them, on Wayland; mutter on X11. Qt 6.8 draws its frame in shared
# memory and goes to Wayland on every desktop; Qt 6.4 draws one only with its
# EGL integration, so the program sends it to Xwayland where mutter frames it.
case $test_case in
labwc | sway | kwin) framer=compositor route=wayland ;;
weston | gnome-no-xwayland) framer=qt route=wayland ;;
gnome) if [ -n "$qt68" ]; then framer=qt route=wayland; else framer=mutter route=x11; fi ;;
esac
egl_expected=
[ -n "$qt68" ] || [ "$framer" != qt ] || egl_expected=yes
# Qt's frame in the desktop's look: GNOME's (Qt 6.8's adwaita plugin) on GNOME,
# Qt's own elsewhere and on Qt 6.4, which has no other.
look=bradient
[[ $test_case != gnome* ]] || [ -z "$qt68" ] || look=adwaita

# --- The route and the frame -----------------------------------------------

# on_wayland N: the program has given its Nth window its size on Wayland and
# closed the one before; where it has shown a window through Xwayland instead,
# the run fails at once.
on_wayland() {
    if [ -n "${DISPLAY:-}" ] && [ -n "$("$xclient" visible pid "$pid" 2>/dev/null)" ]; then
        fail "the program showed its windows through Xwayland (X11), not on Wayland"
    fi
    has_sized_windows "$record" "$1" && wayland_closed "$record" | grep -qx $(($1 - 1))
}
# x11_clover_window: the program shows one X11 window, at the clover window's width.
x11_clover_window() {
    main=$(visible_windows "$pid")
    [ -n "$main" ] && [ "$(wc -l <<<"$main")" -eq 1 ] && [ "$(geometry "$main" | cut -d' ' -f3)" = 305 ]
}

if [ "$route" = wayland ]; then
    wait_until "the clover window on Wayland, in place of the title" on_wayland 2
    windows=$(wayland_windows "$record") || fail "could not read $record"
    read -r _ width height decoration caption < <(awk '$1 == 2' <<<"$windows")
    [ "$caption" = Morvelle ] || fail "the clover window's caption on Wayland: $caption"
else
    wait_until "the clover window on X11, in place of the title" x11_clover_window
    requests=$(wayland_requests "$record") || fail "could not read $record"
    ! grep -qx 'xdg_surface.get_toplevel' <<<"$requests" || fail "the program made windows on Wayland too"
fi
drive clover-window
note "Qt $qt, route $route, framed by $framer"

shot=$shots/$test_case-clover.png
case $test_case in
labwc | sway | kwin)
    [ "$decoration" = server ] || fail "the compositor was not left to draw the frame: decoration $decoration"
    [ "${width}x$height" = 305x278 ] || fail "the program drew a frame of its own too: ${width}x$height for its 305x278"
    ;;
weston | gnome*)
    if [ "$route" = wayland ]; then
        [ "$decoration" != server ] || fail "the compositor says it draws the frame, which it does not"
        [ "$width" -ge 305 ] && [ "$height" -ge $((278 + 20)) ] \
            || fail "the clover window has no frame of Qt's: ${width}x$height for its 305x278"
    fi
    ;;
esac

# framed_in PICTURE: the picture shows the clover window under a title bar.
framed_in() { light_blue_in "$1" && bar=$(title_bar_above "$1"); }
grim_framed() { grim "$shot" && framed_in "$shot"; }
weston_framed() { weston_screenshot "$shot" && framed_in "$shot"; }
# The newest frame of the clover window as the program gave it to mutter.
buffer_framed() {
    local picture
    picture=$(wayland_pictures "$record" | awk '$1 == 2 {print $2}') || fail "could not read $record"
    [ -n "$picture" ] && cp "$picture" "$shot" && framed_in "$shot"
}
# kwin_frame: kwin's word on the program's window: "FRAME CLIENT NOBORDER", its
# frame and client area as X,Y,WIDTH,HEIGHT, from a script of its own. kwin
# knows the program's connection as the recorder's, the process at its end.
kwin_scripts=0
kwin_frame() {
    kwin_scripts=$((kwin_scripts + 1))
    local script=$work/frame-$kwin_scripts.js id
    cat >"$script" <<EOF
for (const window of workspace.windowList()) {
    if (window.pid !== $recorder || window.caption !== "Morvelle") continue;
    const f = window.frameGeometry, c = window.clientGeometry;
    print("morvelle-frame-$kwin_scripts", [f.x, f.y, f.width, f.height].join(","),
          [c.x, c.y, c.width, c.height].join(","), window.noBorder);
}
EOF
    id=$(gdbus call --session --dest org.kde.KWin --object-path /Scripting \
        --method org.kde.kwin.Scripting.loadScript "$script" "frame-$kwin_scripts") || fail "kwin did not load a script"
    id=${id//[^0-9]/}
    gdbus call --session --dest org.kde.KWin --object-path "/Scripting/Script$id" --method org.kde.kwin.Script.run \
        >/dev/null || fail "kwin did not run its script"
    wait_until "kwin's script to report" grep -q "morvelle-frame-$kwin_scripts " "$work/kwin.log"
    sed -n "s/.*morvelle-frame-$kwin_scripts \(.*\)/\1/p" "$work/kwin.log" | tail -n 1 | tr -d '"'
}

case $test_case in
labwc | sway)
    wait_until "the clover window under a title bar on $test_case's screen (see $shot)" grim_framed
    note "framed by $test_case: title bar $bar (band, field colour and share, ink contrast); $shot"
    ;;
kwin)
    grep -q '/org.kde.kdecoration3/org.kde.breeze.so' "/proc/$kwin/maps" || fail "kwin has not loaded Breeze's frames"
    read -r frame client no_border < <(kwin_frame)
    IFS=, read -r fx fy fw fh <<<"$frame"
    IFS=, read -r cx cy cw ch <<<"$client"
    [ "${cw}x$ch" = 305x278 ] || fail "kwin holds the clover window at ${cw}x$ch, not 305x278"
    [ "$no_border" = false ] && [ $((cy - fy)) -ge 20 ] && [ "$fx" -le "$cx" ] \
        && [ $((fx + fw)) -ge $((cx + cw)) ] && [ $((fy + fh)) -ge $((cy + ch)) ] \
        || fail "kwin drew no title bar round the clover window: frame $frame, client area $client, noBorder $no_border"
    note "framed by kwin with Breeze: frame $frame round the client area $client (a title bar of $((cy - fy)) px)"
    ;;
weston)
    wait_until "the clover window under a title bar on weston's screen (see $shot)" weston_framed
    note "framed by Qt: ${width}x$height, title bar $bar (band, field colour and share, ink contrast); $shot"
    ;;
gnome*)
    if [ "$route" = wayland ]; then
        wait_until "the clover window's frame in the buffers given to mutter (see $shot)" buffer_framed
        note "framed by Qt: ${width}x$height, decoration $decoration, title bar $bar (band, field colour and share, ink contrast); $shot"
    else
        expect_framed "$main" "the clover window" clover-framed
    fi
    ;;
esac

if [ "$framer" = qt ]; then
    grep -q "/wayland-decoration-client/lib$look\.so" "/proc/$pid/maps" \
        || fail "Qt's frame is not $look's: $(grep -o '/[^ ]*wayland-decoration-client/[^ ]*' "/proc/$pid/maps" | sort -u | tr '\n' ' ')"
    note "Qt's frame is $look's"
fi
if uses_egl "$pid"; then
    [ -n "$egl_expected" ] || fail "the program loaded EGL: $(egl_libraries "$pid")"
    note "EGL loaded, as Qt $qt needs it for a frame of its own"
else
    [ -z "$egl_expected" ] || fail "Qt $qt drew its frame without EGL: this test's expectation is out of date"
    note "no EGL loaded"
fi

# --- The draw --------------------------------------------------------------

drive press-clover 2
if [ "$route" = wayland ]; then
    wait_until "the result window on Wayland, in place of the clover window" on_wayland 3
else
    next_window "$pid" "$main" "the result window"
fi
rank=$(drive result)
note "result window: $rank shown"
peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
note "peak memory (VmHWM) before 終了: $peak kB"
drive press-end
wait_until "the program to end after 終了" gone "$pid"
program_ended "$pid"
[ "$status" -eq 0 ] || fail "the program ended with status $status"
[ ! -s "$work/morvelle.stderr" ] || fail "the program printed on its standard error"
note passed
