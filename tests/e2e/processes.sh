# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# Process helpers shared by the end-to-end scripts; sourced, not run.
# The sourcing script keeps the ids of what it starts in the array "started",
# sets "bound" (seconds) and defines fail().

# An exited child stays a zombie until waited for; that counts as gone.
gone() {
    [ ! -e "/proc/$1" ] && return 0
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    stat=${stat##*) }
    [ "${stat:0:1}" = Z ]
}

# wait_until DESCRIPTION COMMAND...: polls until COMMAND succeeds, at most $bound s.
wait_until() {
    local what=$1 deadline=$((SECONDS + bound))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "waited $bound s for $what"
        sleep 0.05
    done
}

# end_started: ends every process in "started", the last started first, by its
# id: politely, then by force after five seconds.
end_started() {
    local i pid
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        pid=${started[i]}
        kill -CONT "$pid" 2>/dev/null || true # one a test has stopped
        kill "$pid" 2>/dev/null || continue
        for _ in $(seq 50); do gone "$pid" && break; sleep 0.1; done
        gone "$pid" || kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}

# clean_up_on_exit [LOG LINES]...: once the script ends, however it ends:
# runs before_ending if the script defines it, ends every process in
# "started", shows the last LINES of each LOG if the script failed, and
# removes $work unless keep_work is set. The script's status stays its own.
clean_up_on_exit() {
    logs_on_failure=("$@")
    trap 'clean_up $?' EXIT
}
clean_up() {
    local status=$1 log lines
    if declare -F before_ending >/dev/null; then before_ending; fi
    end_started
    if [ "$status" -ne 0 ]; then
        set -- "${logs_on_failure[@]}"
        while [ $# -ge 2 ]; do
            log=$1 lines=$2
            shift 2
            [ -s "$log" ] || continue
            echo "--- the end of $(basename "$log")" >&2
            tail -n "$lines" "$log" >&2
        done
    fi
    [ -n "${keep_work:-}" ] || rm -rf "$work"
    exit "$status"
}
