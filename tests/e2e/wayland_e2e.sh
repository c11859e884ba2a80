#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
# Runs a test program on a headless weston compositor of its own.
# usage: wayland_e2e.sh PROGRAM [ARGUMENTS...]
set -euo pipefail

bound=60 # seconds for the compositor to come up; a loaded machine still passes
work=$(mktemp -d)
started=()

# shellcheck source=processes.sh
source "$(dirname "$(readlink -f "$0")")/processes.sh"
# shellcheck source=compositors.sh
source "$(dirname "$(readlink -f "$0")")/compositors.sh"

fail() {
    echo "$*" >&2
    what_the_program_did
    exit 1
}

# weston's own clients (its shell, its keyboard) end with it, or by their ids here.
before_ending() {
    local pid
    for pid in "${started[@]}"; do
        started+=($(cat /proc/"$pid"/task/*/children 2>/dev/null || true))
    done
}
clean_up_on_exit "$work/weston.log" 40

# A runtime folder of its own: no other run's instance lock.
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
export HOME=$work/home XDG_CONFIG_HOME=$work/config
mkdir -p "$HOME"

start_weston
QT_QPA_PLATFORM=wayland LANG=C.UTF-8 "$@"
