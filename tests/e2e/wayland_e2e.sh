#!/usr/bin/env bash
# Runs a test program on a headless weston compositor of its own.
# usage: wayland_e2e.sh PROGRAM [ARGUMENTS...]
set -euo pipefail

bound=60 # seconds for the compositor to come up; a loaded machine still passes
work=$(mktemp -d)
weston_pid=""

# Alive and not yet a zombie.
running() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [ "${stat:0:1}" != Z ]
}

cleanup() {
    local status=$?
    if [ -n "$weston_pid" ]; then
        # weston's own clients (its shell, its keyboard) end with it, or by their ids here.
        local helpers pid
        helpers=$(cat /proc/"$weston_pid"/task/*/children 2>/dev/null || true)
        for pid in "$weston_pid" $helpers; do
            kill "$pid" 2>/dev/null || continue
            for _ in $(seq 50); do running "$pid" || break; sleep 0.1; done
            kill -KILL "$pid" 2>/dev/null || true
        done
        wait "$weston_pid" 2>/dev/null || true
    fi
    if [ "$status" -ne 0 ] && [ -s "$work/weston.log" ]; then
        echo "--- weston's log" >&2
        tail -n 40 "$work/weston.log" >&2
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

# A runtime folder of its own: the compositor's socket, and no other run's instance lock.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
export HOME=$work/home XDG_CONFIG_HOME=$work/config
mkdir -p "$HOME"
socket=morvelle-e2e

weston --backend=headless-backend.so --socket="$socket" --no-config --idle-time=0 \
    --width=1024 --height=768 >"$work/weston.log" 2>&1 &
weston_pid=$!

deadline=$((SECONDS + bound))
until [ -S "$XDG_RUNTIME_DIR/$socket" ]; do
    kill -0 "$weston_pid" 2>/dev/null || { echo "weston did not start" >&2; exit 1; }
    [ "$SECONDS" -lt "$deadline" ] || { echo "weston's socket did not appear in $bound s" >&2; exit 1; }
    sleep 0.05
done

WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland LANG=C.UTF-8 "$@"
