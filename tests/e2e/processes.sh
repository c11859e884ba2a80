# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# Process helpers shared by the end-to-end scripts; sourced, not run.
# The sourcing script keeps the ids of what it starts in the array "started",
# sets "bound" (seconds) and defines fail(), which calls what_the_program_did.

# An exited child stays a zombie until waited for; that counts as gone.
gone() {
    [ ! -e "/proc/$1" ] && return 0
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    stat=${stat##*) }
    [ "${stat:0:1}" = Z ]
}

# wait_until DESCRIPTION COMMAND...: polls until COMMAND succeeds, at most $bound s.
# A run of the program that ends meanwhile ends the wait at once, with its
# status, unless its end is what is awaited (COMMAND is "gone PID"): from then
# on that run is no longer watched.
wait_until() {
    # Its own names: COMMAND may read the script's $pid.
    local what=$1 deadline=$((SECONDS + bound)) watched_run ended_run
    shift
    # A run found gone before COMMAND was asked: COMMAND saw it gone too.
    until ended_run=""; for watched_run in "${!program_watched[@]}"; do
        gone "$watched_run" && ended_run=$watched_run
    done; "$@"; do
        if [ -n "$ended_run" ]; then
            program_ended "$ended_run"
            fail "process $ended_run (the program) ended with status $status while the script waited for $what"
        fi
        [ "$SECONDS" -lt "$deadline" ] || fail "waited $bound s for $what"
        sleep 0.05
    done
    if [ "$1" = gone ]; then unset "program_watched[$2]"; fi
}

# --- What the program did ----------------------------------------------------

declare -A program_logs=()   # each run of the program: its id -> its output files
declare -A program_status=() # its id -> how it ended, once the script has it
declare -A program_watched=() # the runs whose end ends any wait
other_logs=()                # the X server's, the window manager's: file, then lines

# program_started PID FILE...: PID is a run of the program, writing its
# standard output and error to the FILEs (one file where both go there).
program_started() {
    local pid=$1
    shift
    program_logs[$pid]="$*"
    program_watched[$pid]=1
}

# program_ended PID: the ended run's status ($status, and program_status[PID]):
# its exit status, or 128 + the signal that ended it. Asked again, the same.
# The script reads a run's status here, not by a wait of its own.
program_ended() {
    unset "program_watched[$1]"
    if [ -z "${program_status[$1]:-}" ]; then
        status=0
        wait "$1" 2>/dev/null || status=$?
        program_status[$1]=$status
    fi
    status=${program_status[$1]}
}

# keep_log FILE LINES: the last LINES of FILE go with every failure's report.
keep_log() { other_logs+=("$1" "$2"); }

# what_the_program_did: on standard error, for each run of the program: how it
# ended, or that it still runs and every thread's stack; what it printed; then
# the ends of the kept logs. For fail(), before the run ends the processes.
what_the_program_did() {
    local pid file state
    for pid in $(printf '%s\n' "${!program_logs[@]}" | sort -n); do
        echo "--- process $pid (the program)" >&2
        if [ -n "${program_status[$pid]:-}" ]; then
            echo "ended with status ${program_status[$pid]}" >&2
        elif gone "$pid"; then
            if [ "$BASHPID" = "$$" ]; then
                program_ended "$pid"
                echo "ended with status $status" >&2
            else
                echo "ended (its status is the script's to read, not this subshell's)" >&2
            fi
        else
            state=$(sed -n 's/^State:[[:space:]]*//p' "/proc/$pid/status" 2>/dev/null)
            echo "still running ($state); its threads:" >&2
            if command -v gdb >/dev/null; then
                timeout 30 gdb -p "$pid" -batch -ex 'thread apply all bt' 2>&1 | grep -E '^(Thread|#)' >&2 || true
            else
                timeout 30 eu-stack -p "$pid" >&2 2>&1 || true
            fi
        fi
        for file in ${program_logs[$pid]}; do
            if [ -s "$file" ]; then
                echo "--- $(basename "$file") of process $pid, its end:" >&2
                tail -n 30 "$file" >&2
            else
                echo "--- $(basename "$file") of process $pid: empty" >&2
            fi
        done
    done
    set -- "${other_logs[@]}"
    while [ $# -ge 2 ]; do
        if [ -s "$1" ]; then
            echo "--- $(basename "$1"), its end:" >&2
            tail -n "$2" "$1" >&2
        fi
        shift 2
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
