#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
# The built program as a screen reader meets it, on a desktop of its own:
# a virtual X server with openbox, a private D-Bus session, the accessibility
# bus started by D-Bus activation, and accessibility switched on by the
# desktop setting, as GNOME does. The program is not told to expose itself;
# it must find the setting.
#
# usage: a11y_e2e.sh CASE MORVELLE PROBE SHOTS
#   CASE  actions | keys: PROBE checks the program through AT-SPI (see there)
#         orca: the screen reader Orca runs in an English locale, its speech
#         logged, and what it says at each step is checked
#         speech-LOCALE (ja_JP, en_US, de_DE): what Orca says on arrival at
#         each window in that locale, spoken by espeak-ng with the locale's
#         voice: no character spelled out, and the fortune heard
#   SHOTS where screenshots and Orca's speech go, kept for a look
# MORVELLE_XCLIENT: the xclient helper, which tells when openbox is ready.
set -euo pipefail

test_case=$1 morvelle=$2 probe=$3 shots=$4
xclient=${MORVELLE_XCLIENT:-}
case $test_case in
orca) language=en_US.UTF-8 ;;
speech-*) language=${test_case#speech-}.UTF-8 ;;
*) language=C.UTF-8 ;;
esac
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
    # The locale of its own, so Orca speaks its language whatever the machine has generated.
    locales=()
    if [ "$language" != C.UTF-8 ]; then
        mkdir -p "$work/locale"
        localedef -i "${language%.UTF-8}" -c -f UTF-8 "$work/locale/$language" >/dev/null 2>&1 \
            || fail "could not make the locale $language (Debian: locales)"
        locales=(LOCPATH="$work/locale")
    fi
    status=0
    env -u DBUS_SESSION_BUS_ADDRESS -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON -u QT_ACCESSIBILITY \
        -u AT_SPI_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY -u LANGUAGE -u LC_ALL -u LC_MESSAGES \
        HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
        XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" LANG="$language" "${locales[@]}" \
        MORVELLE_A11Y_WORK="$work" \
        dbus-run-session -- bash "$0" "$@" || status=$?
    # The document portal, where installed, mounts a file system in the
    # runtime folder for the program's Qt and takes it down a moment after its
    # session has ended; the folder can go only then.
    portal_unmounted() { ! findmnt --mountpoint "$work/runtime/doc" >/dev/null; }
    wait_until "the document portal to unmount $work/runtime/doc" portal_unmounted
    exit "$status"
fi

# Inside the session.
work=$MORVELLE_A11Y_WORK
mkdir -p "$shots"
started=() # every process started here, ended by its id on the way out

keep_work=yes # the session around this run removes it
clean_up_on_exit "$work/orca.out" 20 "$work/morvelle.out" 20

start_display 1024x768
# Services the session starts on demand see the display, as on a desktop.
dbus-update-activation-environment DISPLAY

switch_on_accessibility

case $test_case in actions | keys)
    /usr/bin/python3 "$probe" "$test_case" "$morvelle" "$shots"
    exit
    ;;
esac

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
# Orca declines to start while another Orca of the user runs anywhere on the
# machine (it asks pgrep), so a run beside this one, or the user's own screen
# reader, would keep it from starting. It gets a process namespace of its own,
# where it finds only itself. The namespace's first process is a shell, as the
# first process ignores the signal Orca sends itself to end. The propagation of
# / stays as it is (a chroot's root, no mount point, cannot be made private);
# --mount-proc makes /proc private before mounting the namespace's own there.
isolated=(unshare --pid --fork --kill-child --mount-proc --propagation unchanged)
[ "$(id -u)" = 0 ] || isolated+=(--map-current-user)
"${isolated[@]}" -- sh -c '"$@" & wait "$!"' sh \
    orca --disable braille --user-prefs "$work/orca" --debug-file="$speech" >"$work/orca.out" 2>&1 &
isolation=$!
started+=("$isolation")
forked() {
    if gone "$isolation"; then
        fail "Orca could not be started in a process namespace of its own"
    fi
    local first
    first=$(pgrep -P "$isolation") && orca=$(pgrep -P "$first")
}
wait_until "Orca's process to be forked" forked
started+=("$orca") # ended first, by its own id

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
        wait_until "Orca to say \"$line\"" heard "$line"
    done
}
mark_speech() { mark=$(said | wc -l); }
# A failure from here on tells what Orca said since the last mark, when it failed.
fail() {
    echo "FAIL [$test_case]: $*" >&2
    [ -z "${mark:-}" ] || echo "Orca said since the last step: $(utterances_after "$mark" | tr '\n' '|')" >&2
    what_the_program_did
    exit 1
}

# Orca is ready once its own connection to the accessibility bus has asked
# the registry for the events a window's arrival sends (a window created, a
# window activated, a control focused), and it has said that it runs: Orca 43
# says so after asking, Orca 48 before. Facts of the registry and of its
# speech, not the wording of Orca's log.
a11y_bus=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress \
    | sed -n "s/^('\(.*\)',)\$/\1/p")
[ -n "$a11y_bus" ] || fail "the accessibility bus gave no address"
orca_listens() {
    if gone "$orca"; then
        fail "Orca ended at its start"
    fi
    local events name pid
    events=$(gdbus call --address "$a11y_bus" --dest org.a11y.atspi.Registry \
        --object-path /org/a11y/atspi/registry --method org.a11y.atspi.Registry.GetRegisteredEvents) || return 1
    for name in $(grep -oE "'[^']+', 'Window:Create:'" <<<"$events" | cut -d"'" -f2 | sort -u); do
        pid=$(gdbus call --address "$a11y_bus" --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
            --method org.freedesktop.DBus.GetConnectionUnixProcessID "$name" | sed -n 's/^(uint32 \([0-9]*\),)$/\1/p')
        [ "$pid" = "$orca" ] || continue
        grep -qF "('$name', 'Window:Activate:')" <<<"$events" \
            && grep -qF "('$name', 'Object:StateChanged:Focused')" <<<"$events" && return 0
    done
    return 1
}
orca_ready() { orca_listens && [ "$(said | wc -l)" -gt 0 ]; }
wait_until "Orca to listen on the accessibility bus and say it runs" orca_ready
mark_speech
XDG_RUNTIME_DIR=$work/runtime "$morvelle" >"$work/morvelle.out" 2>&1 &
program=$!
started+=("$program")
program_started "$program" "$work/morvelle.out"

if [ "$test_case" != orca ]; then
    # --- What a voice makes of it ------------------------------------------
    voice=${language:0:2}
    # arrived_since N: since its first N utterances Orca has said all it says
    # on arrival at a window: last come the focused button ("NAME BUTTON.")
    # and its description. Its echo of a key pressed may come in between.
    button=$(/usr/bin/python3 "$probe" role-words PUSH_BUTTON) \
        || fail "could not read the desktop's word for a button"
    arrived_since() {
        utterances_after "$1" | awk -v ending=" $button." '/^(space|Leerzeichen) *$/ { next }
            found { described = 1 }
            length($0) > length(ending) && substr($0, length($0) - length(ending) + 1) == ending { found = 1 }
            END { exit !described }'
    }
    # arrival WHAT: what Orca says on arrival; into $work/WHAT.txt.
    arrival() {
        wait_until "Orca to say what it says on arrival at the $1, to the focused button's description" \
            arrived_since "$mark"
        utterances_after "$mark" >"$work/$1.txt"
        cp "$work/$1.txt" "$shots/$test_case-$1.txt"
        note "on arrival at the $1, Orca says: $(tr '\n' '|' <"$work/$1.txt")"
        mark_speech
    }
    # Orca's own words that the desktop has not translated into this
    # language: a role's name it says in English (Debian 13 has no Japanese
    # for "button").
    untranslated=()
    if [ "$voice" != en ]; then
        words=$(/usr/bin/python3 "$probe" role-words --untranslated FRAME PUSH_BUTTON DIALOG) \
            || fail "could not read the desktop's words for the roles"
        [ -z "$words" ] || mapfile -t untranslated <<<"$words"
    fi
    # spoken WHAT: each utterance through espeak-ng with the locale's voice. A
    # character it cannot read it names ("Chinese letter", "Japanese letter",
    # "chinesischer Buchstabe") or spells out letter by letter (each letter a
    # word of its own after the mark "_:"). Orca's own words are not the
    # program's and are left out: its echo of the key pressed, and the role
    # names above.
    spoken() {
        local line phonemes word
        grep -vxE "(space|Leerzeichen) *" "$work/$1.txt" | while IFS= read -r line; do
            for word in "${untranslated[@]}"; do line=${line//" $word"/}; done
            phonemes=$(espeak-ng -q -x -v "$voice" -- "$line")
            if grep -Eq "(^|[[:space:]])_:|l'et@|l,Et3|b'u:xStA:b@" <<<"$phonemes"; then
                fail "the $voice voice spells out characters of \"$line\": $(tr '\n' ' ' <<<"$phonemes")"
            fi
        done
    }

    if [ ${#untranslated[@]} -gt 0 ]; then
        note "the desktop has no $voice words for the roles \"${untranslated[*]}\"; Orca's English for them is left out"
    fi
    arrival "clover window"
    xdotool key space
    arrival "result window"
    spoken "clover window"
    spoken "result window"
    if [ "$voice" = ja ]; then
        heard_fortune=$(grep -oE "だいきち|ちゅうきち|しょうきち|きち|きょう" "$work/result window.txt" | head -n1 || true)
    else
        # The fortune's meaning in words: one of the five messages, in English.
        heard_fortune=$(grep -oE "Whatever you do goes splendidly!|Your luck is running well!|Fairly good luck, perhaps\?|Watch out for small slips!|Better lie low today\." \
            "$work/result window.txt" | head -n1 || true)
    fi
    [ -n "$heard_fortune" ] || fail "no fortune is heard on arrival at the result window"
    note "the $voice voice speaks every word; the fortune heard: $heard_fortune"
    xdotool key Escape
    wait_until "the program to end on Escape" gone "$program"
    echo "[$test_case] passed"
    exit 0
fi

# The words are the program's, exactly, and Orca's own for each role: the
# desktop's name for it in this locale ("push button" in Debian 12, "button"
# in Debian 13), read here from the roles' AT-SPI enum.
{ read -r frame && read -r button && read -r dialog; } < <(/usr/bin/python3 "$probe" role-words FRAME PUSH_BUTTON DIALOG) \
    || fail "could not read the desktop's words for the roles"
# How Orca puts them together differs between its releases.
orca_version=$(/usr/bin/python3 -c 'from orca import orca_platform; print(orca_platform.version)')
case ${orca_version%%.*} in
43) window_end="." where_am_i_apart="" ;; # "Morvelle frame." and "where am I" in one utterance
48) window_end="" where_am_i_apart=yes ;; # "Morvelle frame", then the button and its description apart
*) fail "this test knows what Orca 43 and 48 say, not Orca $orca_version" ;;
esac
note "Orca $orca_version names the roles \"$frame\", \"$button\", \"$dialog\""
# expect_where_am_i NAME DESCRIPTION: what Orca says for "where am I" on a button.
expect_where_am_i() {
    if [ -n "$where_am_i_apart" ]; then
        expect_speech "$1 $button." "$2"
    else
        expect_speech "$1 $button $2"
    fi
}

# The clover window: its name and role, then the focused first clover.
clover="Yotsuba no kurōbā, four-leaf clover"
expect_speech "Morvelle $frame$window_end" "$clover 1 $button." "Choose one to learn today's fortune."
mark_speech
xdotool key Right
expect_speech "$clover 2 $button."
mark_speech
xdotool key Down
expect_speech "$clover 4 $button."
mark_speech
xdotool key KP_Enter # where am I
expect_where_am_i "$clover 4" "Choose one to learn today's fortune."

# The result window: the dialog with its heading and message (Orca reads a
# dialog's labels of three words or more), then 終了 with the fortune.
mark_speech
xdotool key space
expect_speech "Shūryō, end $button."
fortunes=("Dai-kichi, great blessing. Whatever you do goes splendidly!"
          "Chū-kichi, middle blessing. Your luck is running well!"
          "Kichi, blessing. Fairly good luck, perhaps?"
          "Shō-kichi, small blessing. Watch out for small slips!"
          "Kyō, bad luck. Better lie low today.")
told() {
    local fortune
    for fortune in "${fortunes[@]}"; do
        heard "$fortune" && echo "$fortune" && return 0
    done
    return 1
}
wait_until "Orca to tell the fortune" told >/dev/null
fortune=$(told)
heard "Morvelle $dialog Kyō no unsei wa: today's fortune is ${fortune#*. }" \
    || fail "Orca did not name the dialog with its heading and the message of \"$fortune\""
mark_speech
xdotool key KP_Enter # where am I
expect_where_am_i "Shūryō, end" "$fortune"
mark_speech
# Another KP_Enter within Orca's double-press time would ask for the status bar.
sleep 1
xdotool key Insert+KP_Enter # the title bar
expect_speech "Morvelle"

if said | grep -q 'message'; then fail "Orca read out the design's placeholder"; fi
said >"$shots/orca-speech.txt"
xdotool key Escape
wait_until "the program to end on Escape" gone "$program"
program_ended "$program"
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "[orca] said, in order:"
said | sed 's/^/[orca]   /'
echo "[orca] passed"
