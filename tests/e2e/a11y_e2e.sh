#!/usr/bin/env bash
# The built program as a screen reader meets it, on a desktop of its own:
# a virtual X server with openbox, a private D-Bus session, the accessibility
# bus started by D-Bus activation, and accessibility switched on by the
# desktop setting, as GNOME does. The program is not told to expose itself;
# it must find the setting.
#
# usage: a11y_e2e.sh CASE MORVELLE PROBE SHOTS
#   CASE  actions | keys: PROBE checks the program through AT-SPI (see there)
#         orca: the screen reader Orca runs, its speech logged, and what it
#         says at each step is checked
#   SHOTS where screenshots and Orca's speech go, kept for a look
set -euo pipefail

test_case=$1 morvelle=$2 probe=$3 shots=$4
bound=60 # seconds: the limit for anything awaited

fail() { echo "FAIL [$test_case]: $*" >&2; exit 1; }
note() { echo "[$test_case] $*"; }

# shellcheck source=processes.sh
source "$(dirname "$(readlink -f "$0")")/processes.sh"
# shellcheck source=display.sh
source "$(dirname "$(readlink -f "$0")")/display.sh"

if [ -z "${MORVELLE_A11Y_WORK:-}" ]; then
    # Outside: a home and runtime folder of its own, so the session's services
    # (dconf, the accessibility bus) keep their files there, then the session.
    work=$(mktemp -d)
    trap '[ -n "${MORVELLE_A11Y_KEEP:-}" ] || rm -rf "$work"' EXIT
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
mkdir -p "$shots"
started=() # every process started here, ended by its id on the way out

cleanup() {
    local status=$?
    end_started
    exit "$status"
}
trap cleanup EXIT

start_display 1024x768
# Services the session starts on demand see the display, as on a desktop.
dbus-update-activation-environment DISPLAY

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

if [ "$test_case" != orca ]; then
    /usr/bin/python3 "$probe" "$test_case" "$morvelle" "$shots"
    exit
fi

# --- Orca ------------------------------------------------------------------

# Orca logs every utterance as "SPEECH OUTPUT: '...'" in its debug file, with
# or without a sound device; each step waits for what it must say.
gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true
speech=$work/orca.debug
# No speech server or braille display is needed for that, and none is started
# (speech stays on, so Orca says all it would); the log is written line by
# line, so that each step can be followed.
mkdir -p "$work/orca"
cat >"$work/orca/orca-customizations.py" <<'PY'
import orca.debug
import orca.speech
if orca.debug.debugFile:
    orca.debug.debugFile.reconfigure(line_buffering=True)
orca.speech.init = lambda: None
PY
orca --disable braille --user-prefs "$work/orca" --debug-file="$speech" \
    >"$work/orca.out" 2>&1 &
started+=($!)

# Each line reads "time - SPEECH OUTPUT: 'text'" and, mostly, the voice's settings.
said() {
    sed -n -e "s/^.* - SPEECH OUTPUT: '\(.*\)' \{0,1\}{.*}\$/\1/p" \
        -e "t" -e "s/^.* - SPEECH OUTPUT: '\(.*\)'\$/\1/p" "$speech" 2>/dev/null
}
# utterances_after N: what Orca said after its first N utterances.
utterances_after() { said | tail -n +$(($1 + 1)); }
heard() { utterances_after "$mark" | grep -qxF -- "$1"; }
# expect_speech TEXT...: Orca says each line, whole, since the last mark.
expect_speech() {
    local line
    for line in "$@"; do
        wait_until "Orca to say \"$line\" (it said: $(utterances_after "$mark" | tr '\n' '|'))" heard "$line"
    done
}
mark_speech() { mark=$(said | wc -l); }

orca_ready() { grep -q 'ORCA: ATSPI registry initialized' "$speech" 2>/dev/null; }
wait_until "Orca to start" orca_ready
mark_speech
XDG_RUNTIME_DIR=$work/runtime "$morvelle" >"$work/morvelle.out" 2>&1 &
program=$!
started+=("$program")

# The clover window: its name and role, then the focused first clover.
expect_speech "Morvelle frame." "四つ葉のクローバー１ push button." "選ぶと今日の運勢がわかります."
mark_speech
xdotool key Right
expect_speech "四つ葉のクローバー２ push button."
mark_speech
xdotool key Down
expect_speech "四つ葉のクローバー４ push button."
mark_speech
xdotool key KP_Enter # where am I
expect_speech "四つ葉のクローバー４ push button 選ぶと今日の運勢がわかります."

# The result window: the dialog, then 終了 with the fortune.
mark_speech
xdotool key space
expect_speech "Morvelle dialog." "終了 push button."
fortunes=("大吉。何をやっても絶好調！" "中吉。運気は好調！" "吉。まずまずの運気かな？"
          "小吉。ちょっとしたミスに注意！" "凶。今日はおとなしくしてよう・・・")
told() {
    local fortune
    for fortune in "${fortunes[@]}"; do
        heard "$fortune" && echo "$fortune" && return 0
    done
    return 1
}
wait_until "Orca to tell the fortune (it said: $(utterances_after "$mark" | tr '\n' '|'))" told >/dev/null
fortune=$(told)
mark_speech
xdotool key KP_Enter # where am I
expect_speech "終了 push button $fortune"
mark_speech
# Another KP_Enter within Orca's double-press time would ask for the status bar.
sleep 1
xdotool key Insert+KP_Enter # the title bar
expect_speech "Morvelle"

if said | grep -q 'message'; then fail "Orca read out the design's placeholder"; fi
said >"$shots/orca-speech.txt"
xdotool key Escape
status=0
wait_until "the program to end on Escape" gone "$program"
wait "$program" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "[orca] said, in order:"
said | sed 's/^/[orca]   /'
echo "[orca] passed"
