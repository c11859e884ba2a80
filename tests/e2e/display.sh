# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# A virtual X server with openbox, the windows on it and the colours they
# show, shared by the end-to-end scripts; sourced after processes.sh. The
# sourcing script has "work" (its scratch folder) and defines fail() and note();
# for the windows of a process, and for openbox's start, it has "xclient" (the
# xclient helper).

# What a picture shows is read from its pixels (pixels.py), never from the
# words of a picture tool, which change from one release to the next.
pixels=$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/pixels.py

# start_display WIDTHxHEIGHT: sets DISPLAY, and HOME and XDG_CACHE_HOME inside $work.
start_display() {
    exec {fd}>"$work/display"
    # -noreset: the server resets when its last client leaves, and a client
    # that comes meanwhile (openbox, after the first question) cannot connect.
    Xvfb -displayfd "$fd" -screen 0 "$1x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    started+=($!)
    keep_log "$work/xvfb.log" 10
    exec {fd}>&-
    wait_until "Xvfb to announce its display" test -s "$work/display"
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY
    export HOME=$work/home XDG_CACHE_HOME=$work/cache
    mkdir -p "$HOME"
    wait_until "the X server to answer" server_answers
    XDG_CONFIG_HOME=$work/openbox openbox --config-file /etc/xdg/openbox/rc.xml >"$work/openbox.log" 2>&1 &
    openbox=$!
    started+=("$openbox")
    keep_log "$work/openbox.log" 20
    wait_until "openbox to manage the screen" wm_running_or_gone
    ! gone "$openbox" || fail "openbox ended at its start: $(head -c 200 "$work/openbox.log")"
    # openbox says it manages the screen before it reaches its event loop; a
    # window mapped meanwhile may wait in its queue, unmanaged and unseen, until
    # some later event wakes it (bench/soak showed it: about 1 start in 40 on a
    # loaded machine). Started only once openbox answers from its loop.
    if [ -n "${xclient:-}" ]; then
        "$xclient" wm-answers "$bound" || fail "openbox did not answer from its event loop"
    fi
}

server_answers() { xdpyinfo >/dev/null 2>&1; }

wm_running() {
    gone "$openbox" && fail "openbox ended at its start"
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

wm_running_or_gone() { gone "$openbox" || wm_running; }

# --- Windows ---------------------------------------------------------------

# The visible windows of a process, one id a line. Not xdotool: a window
# destroyed while it searches ends it with an X error, and no answer.
visible_windows() { "$xclient" visible pid "$1" || fail "could not list the windows of process $1"; }

# have_one_new_window PID OLD: exactly one window of PID shows and it is not
# OLD; its id goes to $window.
have_one_new_window() {
    local list
    list=$(visible_windows "$1")
    [ -n "$list" ] && [ "$(wc -l <<<"$list")" -eq 1 ] && [ "$list" != "$2" ] || return 1
    window=$list
}

# next_window PID OLD WHAT: waits for the next window of PID, the only one it
# shows; its id goes to $window.
next_window() {
    wait_until "$3 (process $1 shows $(visible_windows "$1" | wc -l) window(s))" have_one_new_window "$1" "$2"
}

# geometry WINDOW: "x y width height" of the client area on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                             /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}

# frame_extents WINDOW: the frame the window manager put around the window,
# "left right top bottom"; "0 0 0 0" where it put none; nothing where the
# window is gone, which no caller takes for a frame or for none.
frame_extents() {
    local answer extents
    answer=$(xprop -id "$1" _NET_FRAME_EXTENTS) || return 1
    extents=$(sed -n 's/.*= //p' <<<"$answer" | tr -d ,)
    echo "${extents:-0 0 0 0}"
}

# share PICTURE REGION #RRGGBB TOLERANCE: the part (0 to 1) of the region's
# pixels within TOLERANCE (0 to 1, each channel) of the colour.
share() { "$pixels" share "$@"; }

# --- The session -------------------------------------------------------------

# switch_on_accessibility: the desktop's accessibility setting, kept by dconf
# (started by D-Bus), and the accessibility bus, which a desktop session starts
# when it begins, on the session bus at DBUS_SESSION_BUS_ADDRESS.
switch_on_accessibility() {
    gsettings set org.gnome.desktop.interface toolkit-accessibility true
    [ "$(gsettings get org.gnome.desktop.interface toolkit-accessibility)" = true ] \
        || fail "the desktop setting did not take"
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress >/dev/null \
        || fail "the accessibility bus could not be started"
    wait_until "the accessibility bus to report accessibility on" accessibility_enabled
}
accessibility_enabled() {
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.freedesktop.DBus.Properties.Get org.a11y.Status IsEnabled 2>/dev/null | grep -q true
}
