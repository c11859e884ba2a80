#!/usr/bin/env bash
# The built program as a screen reader meets it, on a desktop of its own:
# a virtual X server with openbox, a private D-Bus session, the accessibility
# bus started by D-Bus activation, and accessibility switched on by the
# desktop setting, as GNOME does. The program is not told to expose itself;
# it must find the setting.
#
# usage: a11y_e2e.sh CASE MORVELLE PROBE SHOTS   (CASE: actions | keys; see PROBE)
set -euo pipefail

test_case=$1 morvelle=$2 probe=$3 shots=$4
bound=60 # seconds: the limit for anything awaited

fail() { echo "FAIL [$test_case]: $*" >&2; exit 1; }

# wait_until DESCRIPTION COMMAND...: polls until COMMAND succeeds, at most $bound s.
wait_until() {
    local what=$1 deadline=$((SECONDS + bound))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "waited $bound s for $what"
        sleep 0.05
    done
}

if [ -z "${MORVELLE_A11Y_WORK:-}" ]; then
    # Outside: a home and runtime folder of its own, so the session's services
    # (dconf, the accessibility bus) keep their files there, then the session.
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/home" "$work/config" "$work/cache" "$work/data"
    mkdir -m 0700 "$work/runtime"
    status=0
    env -u DBUS_SESSION_BUS_ADDRESS -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON -u QT_ACCESSIBILITY \
        -u AT_SPI_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY \
        HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
        XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 \
        MORVELLE_A11Y_WORK="$work" \
        dbus-run-session -- bash "$0" "$@" || status=$?
    exit "$status"
fi

# Inside the session.
work=$MORVELLE_A11Y_WORK
started=() # every process started here, ended by its id on the way out

gone() {
    [ ! -e "/proc/$1" ] && return 0
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    stat=${stat##*) }
    [ "${stat:0:1}" = Z ]
}

cleanup() {
    local status=$? i pid
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        pid=${started[i]}
        kill "$pid" 2>/dev/null || continue
        for _ in $(seq 50); do gone "$pid" && break; sleep 0.1; done
        gone "$pid" || kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    exit "$status"
}
trap cleanup EXIT

exec {fd}>"$work/display"
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
started+=($!)
exec {fd}>&-
wait_until "Xvfb to announce its display" test -s "$work/display"
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
# Services the session starts on demand see the display, as on a desktop.
dbus-update-activation-environment DISPLAY
openbox --config-file /etc/xdg/openbox/rc.xml >"$work/openbox.log" 2>&1 &
started+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until "openbox to manage the screen" wm_running

# The desktop's accessibility setting, kept by dconf (started by D-Bus), and
# the accessibility bus, which a desktop session starts when it begins.
gsettings set org.gnome.desktop.interface toolkit-accessibility true
[ "$(gsettings get org.gnome.desktop.interface toolkit-accessibility)" = true ] \
    || fail "the desktop setting did not take"
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress >/dev/null \
    || fail "the accessibility bus could not be started"
enabled() {
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.freedesktop.DBus.Properties.Get org.a11y.Status IsEnabled 2>/dev/null | grep -q true
}
wait_until "the accessibility bus to report accessibility on" enabled

/usr/bin/python3 "$probe" "$test_case" "$morvelle" "$shots"
