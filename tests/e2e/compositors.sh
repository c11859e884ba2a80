# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
#
# Headless Wayland compositors of the desktops people have, shared by the
# end-to-end scripts; sourced after processes.sh. The sourcing script has
# "work" (its scratch folder), "bound" and "started", and defines fail(); for
# the frames in pixels, "pixels" (pixels.py).
# Each start_* sets WAYLAND_DISPLAY to the compositor's socket as a full path,
# so the program keeps its own XDG_RUNTIME_DIR (and its own instance claim).

# socket_ready SOCKET PID LOG: the socket is there, or the process that was to
# make it has ended (and the script fails).
socket_ready() { [ -S "$1" ] || { gone "$2" && fail "$(basename "$1")'s server ended at its start: $(tail -c 600 "$3")"; }; }

# start_weston [OPTION...]: weston, which leaves frames to its clients, drawing
# with pixman so that weston-screenshooter can take the screen (with --debug).
start_weston() {
    local runtime=$work/weston
    mkdir -m 0700 "$runtime"
    XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --use-pixman --socket=wayland-e2e \
        --no-config --idle-time=0 --width=1024 --height=768 "$@" >"$work/weston.log" 2>&1 &
    started+=($!)
    wait_until "weston's socket" socket_ready "$runtime/wayland-e2e" $! "$work/weston.log"
    export WAYLAND_DISPLAY=$runtime/wayland-e2e
}

# start_sway: sway, which draws the frames of its windows itself (it offers
# xdg-decoration), its windows floating at their own size. wlroots will not
# run as root: as root, it runs as nobody.
start_sway() {
    local runtime=$work/sway as_user=()
    mkdir -m 0700 "$runtime"
    printf '%s\n' 'xwayland disable' 'output HEADLESS-1 resolution 1024x768' \
        'for_window [app_id=".*"] floating enable' >"$runtime/config"
    if [ "$(id -u)" -eq 0 ]; then
        chmod 0711 "$work"
        chown -R nobody:nogroup "$runtime"
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    "${as_user[@]}" env HOME="$runtime" XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY= WLR_BACKENDS=headless \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman sway -c "$runtime/config" >"$work/sway.log" 2>&1 &
    started+=($!)
    wait_until "sway's socket" socket_ready "$runtime/wayland-1" $! "$work/sway.log"
    export WAYLAND_DISPLAY=$runtime/wayland-1
}

# start_labwc: labwc, a stacking compositor on wlroots that draws the frames
# of its windows itself, on one headless output, placing each new window at
# the centre of the output. Its Xwayland starts only when an X11 client
# connects, and none does. As root, it runs as nobody, as sway does.
start_labwc() {
    local runtime=$work/labwc as_user=()
    share_x11_sockets # where an X11 program comes after all
    mkdir -m 0700 "$runtime" "$runtime/config"
    printf '%s\n' '<?xml version="1.0"?>' '<labwc_config>' '  <placement><policy>center</policy></placement>' \
        '</labwc_config>' >"$runtime/config/rc.xml"
    : >"$runtime/config/autostart"
    if [ "$(id -u)" -eq 0 ]; then
        chmod 0711 "$work"
        chown -R nobody:nogroup "$runtime"
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    fi
    "${as_user[@]}" env -u DISPLAY HOME="$runtime" XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY= WLR_BACKENDS=headless \
        WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman labwc -C "$runtime/config" >"$work/labwc.log" 2>&1 &
    started+=($!)
    wait_until "labwc's socket" socket_ready "$runtime/wayland-0" $! "$work/labwc.log"
    export WAYLAND_DISPLAY=$runtime/wayland-0
}

# start_gnome WIDTHxHEIGHT [--no-x11]: GNOME's compositor, mutter, headless on
# one virtual monitor with Xwayland beside it (unless --no-x11) and a session
# bus of its own, as a GNOME Wayland login has them; sets DISPLAY to
# Xwayland's display too.
start_gnome() {
    share_x11_sockets
    local runtime=$work/gnome
    mkdir -m 0700 "$runtime"
    [ -n "${session_bus:-}" ] || start_session_bus
    XDG_RUNTIME_DIR=$runtime HOME=$runtime \
        mutter --wayland --headless --virtual-monitor "$1" --wayland-display=wayland-e2e ${2:+"$2"} \
        >"$work/mutter.log" 2>&1 &
    started+=($!)
    wait_until "mutter's socket" socket_ready "$runtime/wayland-e2e" $! "$work/mutter.log"
    export WAYLAND_DISPLAY=$runtime/wayland-e2e
    if [ "${2:-}" = --no-x11 ]; then
        unset DISPLAY
        return
    fi
    wait_until "mutter to start Xwayland" grep -q 'Using public X11 display' "$work/mutter.log"
    DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$work/mutter.log" | head -n 1)
    # Xwayland lets in only the holders of mutter's key, which mutter gives its session.
    XAUTHORITY=$(ls "$runtime"/.mutter-Xwaylandauth.* | head -n 1)
    export DISPLAY XAUTHORITY
    wait_until "Xwayland to answer" xdpyinfo_answers
}

xdpyinfo_answers() { xdpyinfo >/dev/null 2>&1; }

# share_x11_sockets: X servers keep their sockets in /tmp/.X11-unix, which a
# booted system makes 1777; mutter refuses one it cannot share, and a
# compositor run as nobody would otherwise make it nobody's.
share_x11_sockets() {
    # Tests run side by side may both find it missing: one makes it.
    mkdir -m 1777 /tmp/.X11-unix 2>/dev/null || [ -d /tmp/.X11-unix ] || fail "cannot make /tmp/.X11-unix"
    if [ "$(stat -c %a /tmp/.X11-unix)" != 1777 ] && [ -O /tmp/.X11-unix ]; then
        chmod 1777 /tmp/.X11-unix
    fi
}

# start_session_bus: a D-Bus session bus of the run's own, as a login has one,
# in DBUS_SESSION_BUS_ADDRESS and session_bus; what it starts on demand gets
# the environment of the moment (HOME and XDG_* inside $work, where set so).
start_session_bus() {
    session_bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"$work/bus.pid")
    started+=("$(cat "$work/bus.pid")")
    export DBUS_SESSION_BUS_ADDRESS=$session_bus
}

# start_kwin: KDE Plasma's compositor, kwin, on a virtual screen of 1024x768,
# which draws the frames of its windows itself (Breeze's, where installed);
# its scripts can be loaded over the session bus (start_session_bus first).
start_kwin() {
    local runtime=$work/kwin
    mkdir -m 0700 "$runtime"
    XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY= DISPLAY= QT_QPA_PLATFORM= \
        QT_LOGGING_RULES='kwin_scripting.debug=true' \
        kwin_wayland --virtual --width 1024 --height 768 --socket wayland-e2e >"$work/kwin.log" 2>&1 &
    started+=($!)
    kwin=$!
    wait_until "kwin's socket" socket_ready "$runtime/wayland-e2e" $! "$work/kwin.log"
    export WAYLAND_DISPLAY=$runtime/wayland-e2e
}

# start_portal_settings [OPTION...]: on the session bus, the portal's settings
# as a GNOME session serves them (portal_settings.py, which takes the options),
# for Qt's GNOME frame to read its buttons and colours from.
start_portal_settings() {
    : >"$work/portal.log"
    python3 "$(dirname "${BASH_SOURCE[0]}")/portal_settings.py" "$@" >"$work/portal.log" 2>&1 &
    started+=($!)
    wait_until "the portal's settings" portal_ready $!
}
portal_ready() { grep -qx ready "$work/portal.log" || { gone "$1" && fail "portal_settings.py ended: $(cat "$work/portal.log")"; }; }

# frame_of WINDOW: the frame the window manager put around an X11 window, or
# the window itself where it has none.
frame_of() {
    local parent
    parent=$(xwininfo -id "$1" -children | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    if [ -n "$parent" ] && [ "$parent" != "$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')" ]; then
        echo "$parent"
    else
        echo "$1"
    fi
}

# On Xwayland the root window holds no picture: shot_window WINDOW NAME takes
# a window with the frame mutter put around it (frame_of), as the user sees it,
# into $shots (the sourcing script has shots, test_case and shot_number).
shot_window() {
    shot_number=$((shot_number + 1))
    local file
    file=$(printf '%s/%s-%02d-%s.png' "$shots" "$test_case" "$shot_number" "$2")
    # import asks for a click when the window has gone meanwhile: not here.
    timeout 20 import -window "$1" "$file" </dev/null || fail "could not take window $1 ($2)"
    echo "$file"
}

# expect_framed WINDOW WHAT SHOT: the X11 window manager framed it with a title
# bar, captioned "Morvelle", that moves, resizes, minimises, maximises and
# closes it.
expect_framed() {
    local left right top bottom
    read -r left right top bottom < <(frame_extents "$1")
    [ "${top:-0}" -ge 20 ] || fail "$2 has no title bar (frame extents: ${left:-none} $right $top $bottom)"
    local name
    name=$(xprop -id "$1" _NET_WM_NAME)
    [[ $name == *'= "Morvelle"' ]] || fail "$2's caption: $name"
    local actions action
    actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
    for action in MOVE RESIZE MINIMIZE MAXIMIZE_HORZ MAXIMIZE_VERT CLOSE; do
        [[ $actions == *"_NET_WM_ACTION_$action"* ]] || fail "$2 cannot be ${action,,}d through its frame: $actions"
    done
    note "$2: title bar of $top px, caption Morvelle, $(shot_window "$(frame_of "$1")" "$3")"
}

# For env: none of Qt's settings (options, first), and the session variables a
# GNOME Wayland login sets.
no_qt_settings=(-u QT_QPA_PLATFORM -u QT_WAYLAND_CLIENT_BUFFER_INTEGRATION -u QT_WAYLAND_DISABLE_WINDOWDECORATION
                -u QT_SCALE_FACTOR -u QT_QPA_PLATFORMTHEME -u QT_STYLE_OVERRIDE -u KDE_SESSION_VERSION)
gnome_login=(XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome DESKTOP_SESSION=gnome)

# qt_version_of PID: the version of the Qt the program runs on, as it loaded it.
qt_version_of() { grep -m 1 -o 'libQt6Core\.so\.[0-9.]*[0-9]' "/proc/$1/maps" | sed 's/.*\.so\.//'; }

# qt_version_linked PROGRAM: the version of the Qt the dynamic linker gives
# the program, before it runs.
qt_version_linked() {
    local core
    core=$(readlink -f "$(ldd "$1" | awk '$1 ~ /^libQt6Core/ { print $3 }')")
    echo "${core##*.so.}"
}

# set_monitor_scale SCALE: mutter's one monitor at that scale, as GNOME's
# display settings set it; Wayland windows take their scale from it.
set_monitor_scale() {
    local set
    set=$(python3 "$(dirname "${BASH_SOURCE[0]}")/monitor_scale.py" "$1") || fail "mutter did not take the scale $1"
    awk -v set="$set" -v wanted="$1" 'BEGIN {exit !(set == wanted)}' || fail "mutter's monitor is at scale $set, not $1"
}

# frames_in_shared_memory VERSION: that Qt draws its own frame on Wayland
# without its EGL integration (Qt 6.8 and later), so the program stays on
# Wayland wherever Qt has the desktop's look.
frames_in_shared_memory() { printf '%s\n' 6.8 "$1" | sort -C -V; }

# uses_egl PID: the process has loaded Mesa's EGL and its compiler.
uses_egl() { grep -Eq '/libEGL_mesa\.so|/libLLVM|_dri\.so' "/proc/$1/maps"; }
egl_libraries() { grep -Eo '/[^ ]*(libEGL_mesa|libLLVM|_dri)[^ ]*' "/proc/$1/maps" | sort -u | tr '\n' ' '; }

# --- Frames in pixels (the sourcing script has "pixels", pixels.py) ---------

# weston_screenshot FILE: weston's screen as a PNG (weston started with --debug).
weston_screenshot() {
    rm -f "$work"/wayland-screenshot-*.png
    (cd "$work" && weston-screenshooter) || fail "weston-screenshooter failed"
    mv "$work"/wayland-screenshot-*.png "$1"
}

# light_blue_in PICTURE: the picture shows the clover window's light blue at
# its size at least; where, in bw bh bx by. The box is round every pixel within
# 4 % of light blue (the root mean square of its channels' differences).
light_blue_in() {
    read -r bw bh bx by < <("$pixels" box "$1" '#A7CAF0' 0.04) || fail "could not read $1"
    [ "$bw" -ge 300 ] && [ "$bh" -ge 270 ] || return 1
    # The box may take in a caption's smoothed edge above the window: the
    # window starts at the first row that is light blue for most of its width.
    local part top
    for ((top = by; top < by + 40; top++)); do
        part=$("$pixels" share "$1" "${bw}x1+$bx+$top" '#A7CAF0' 0.06) || fail "could not read $1"
        if awk "BEGIN {exit !($part >= 0.5)}"; then
            bh=$((bh - (top - by))) by=$top
            return 0
        fi
    done
    return 1
}

# title_bar_above PICTURE: right above the light blue light_blue_in found, a
# band of its width is a field of one colour, mostly, with ink on it (a
# caption, buttons), which a bare or patterned desktop or a frame's thin
# border is not. Prints "BAND FIELD SHARE CONTRAST".
title_bar_above() {
    local band="${bw}x18+$bx+$((by - 20))" field part contrast left top right bottom bands ground
    read -r field part < <("$pixels" ground "$1" "$band" 0.03) || fail "could not read the band $band of $1"
    read -r contrast left top right bottom bands ground < <("$pixels" ink "$1" "$band" 1) \
        || fail "could not read the band $band of $1"
    echo "$band #$field $part $contrast"
    awk "BEGIN {exit !($part >= 0.6 && $contrast >= 2)}" && [ "$left" -ge 0 ] && [ "$((right - left))" -ge 20 ]
}

# record_wayland FOLDER RECORD [PICTURES [WINDOW FILE]]: a recorder between the
# compositor at WAYLAND_DISPLAY and its next clients (wayland_record.py): they
# reach it at $recorded_display, a socket in FOLDER, and what they and the
# compositor say goes to RECORD, read from the wire rather than from
# libwayland's log; with PICTURES, the last picture each window gave the
# compositor goes there; with WINDOW and FILE, a client's WINDOW-th window is
# framed only once FILE exists. The recorder's process id is in $recorder.
record_wayland() {
    recorded_display=$1/wayland-record
    python3 "$(dirname "${BASH_SOURCE[0]}")/wayland_record.py" ${3:+--pictures "$3"} ${5:+--hold "$4" "$5"} \
        "$recorded_display" "$WAYLAND_DISPLAY" "$2" 2>"$2.log" &
    recorder=$!
    started+=("$recorder")
    wait_until "the recorder's socket" socket_ready "$recorded_display" "$recorder" "$2.log"
}

# wayland_windows RECORD: the toplevels a Wayland client showed, one line
# each: INDEX WIDTH HEIGHT DECORATION TITLE (wayland_windows.py).
wayland_windows() { python3 "$(dirname "${BASH_SOURCE[0]}")/wayland_windows.py" "$1"; }

# wayland_closed RECORD: the INDEX of each of those windows the client has destroyed, a line each.
wayland_closed() { python3 "$(dirname "${BASH_SOURCE[0]}")/wayland_windows.py" --closed "$1"; }

# wayland_requests RECORD: the requests it sent, INTERFACE.MESSAGE a line.
wayland_requests() { python3 "$(dirname "${BASH_SOURCE[0]}")/wayland_windows.py" --requests "$1"; }

# wayland_pictures RECORD: INDEX PICTURE SCALE a window, from a recorder with PICTURES.
wayland_pictures() { python3 "$(dirname "${BASH_SOURCE[0]}")/wayland_windows.py" --pictures "$1"; }

# wayland_fractional_scales RECORD: the scales the compositor told the
# client's windows by the fractional-scale protocol, each once, in order.
wayland_fractional_scales() { python3 "$(dirname "${BASH_SOURCE[0]}")/wayland_windows.py" --fractional-scales "$1"; }

# wayland_clients RECORD: how many connections the recorder passed on.
wayland_clients() { python3 "$(dirname "${BASH_SOURCE[0]}")/wayland_windows.py" --clients "$1"; }

# has_sized_windows RECORD N: the client has given N windows their size.
has_sized_windows() {
    local windows
    windows=$(wayland_windows "$1") || fail "could not read $1"
    [ "$(awk '$2 > 0' <<<"$windows" | wc -l)" -ge "$2" ]
}
