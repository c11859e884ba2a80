# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# Morvelle's windows under Wine on the virtual X server, shared by the Wine
# end-to-end scripts; sourced after processes.sh, display.sh and screen.sh.

# The program's windows are all named Morvelle; Wine names them for X as Windows does.
morvelle_windows() { xdotool search --onlyvisible --name '^Morvelle$' 2>/dev/null || true; }

# one_window_of SIZE OLD: exactly one Morvelle window shows, it is not OLD, and
# its client area is SIZE; its id goes to $window.
one_window_of() {
    local list w h
    list=$(morvelle_windows)
    [ -n "$list" ] && [ "$(wc -l <<<"$list")" -eq 1 ] && [ "$list" != "$2" ] || return 1
    read -r _ _ w h < <(geometry "$list")
    [ "${w}x$h" = "$1" ] || return 1
    window=$list
}

# clover_window_after OLD: waits for the clover window, in place of OLD, to be
# drawn, and checks it; its id goes to $main.
clover_window_after() {
    wait_until "the clover window" one_window_of 305x278 "$1"
    main=$window
    wait_until "the clover window's first frame" drawn "$main" '#A7CAF0'
    check_clover_window "$main"
}

# second_start_ends_at_once EXE: a second start while the program runs ends at
# once with status 0 and leaves the clover window ($main) as it is.
second_start_ends_at_once() {
    local status=0
    timeout "$bound" wine "$1" >"$work/second.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || fail "the second start ended with status $status"
    [ "$(morvelle_windows)" = "$main" ] || fail "the second start changed the windows: $(morvelle_windows | tr '\n' ' ')"
}
