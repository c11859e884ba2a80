#!/usr/bin/env bash
# The built program on a Wayland compositor (run by wayland_e2e.sh): it shows
# its title without loading the EGL client-buffer integration and its GPU
# libraries, prints nothing of its own, and a user's own choice of the
# integration still holds.
# usage: wayland_lean.sh MORVELLE
set -euo pipefail
morvelle=$1
bound=60 # seconds for the first frame; a loaded machine still passes
work=$(mktemp -d)
pid=""
cleanup() {
    local status=$?
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# run_until_first_frame [VAR=VALUE...]: starts the program with a protocol log
# and waits for its first committed frame; its id in $pid, its log in $log.
run_until_first_frame() {
    local deadline=$((SECONDS + bound)) runtime=$work/runtime-$RANDOM
    mkdir -m 0700 "$runtime"
    log=$work/stderr-$RANDOM
    # The compositor's socket stays reachable; only the instance claim moves.
    ln -s "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" "$runtime/$WAYLAND_DISPLAY"
    env "$@" XDG_RUNTIME_DIR="$runtime" WAYLAND_DEBUG=client "$morvelle" 2>"$log" &
    pid=$!
    until grep -q 'wl_surface@[0-9]*\.commit()' "$log" && grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@' "$log"; do
        kill -0 "$pid" 2>/dev/null || fail "the program ended before its first frame: $(grep -v '^\[' "$log" | head -c 400)"
        [ "$SECONDS" -lt "$deadline" ] || fail "no frame in $bound s"
        sleep 0.05
    done
}

uses_egl() { grep -Eq '/libEGL_mesa\.so|/libLLVM|_dri\.so' "/proc/$pid/maps"; }

stop() { kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""; }

run_until_first_frame
uses_egl && fail "the program loaded EGL: $(grep -Eo '/[^ ]*(libEGL_mesa|libLLVM|_dri)[^ ]*' "/proc/$pid/maps" | sort -u | tr '\n' ' ')"
sleep 1 # the clover window has come too, and anything it prints with it
own=$(grep -v '^\[' "$log" || true) # all but the protocol log
[ -z "$own" ] || fail "the program printed: $(head -c 400 <<<"$own")"
stop
echo "title shown through shared memory, nothing printed"

run_until_first_frame QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=wayland-egl
uses_egl || fail "the user's QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=wayland-egl was overridden"
stop
echo "the user's choice of integration holds"
