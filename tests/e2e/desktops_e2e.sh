#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
# The built program on the desktops people have: light and dark themes, display
# scales from 100 % to 300 %, whatever Japanese font is installed (or none),
# small screens, GNOME. Each environment is a virtual X server with openbox, or
# GNOME's compositor mutter (headless) with Xwayland as a GNOME Wayland login
# has it; the program is driven from outside, and every window is checked on a
# screenshot as a person would look at it, frame included: inside the screen,
# every text readable against what lies behind it and whole inside its
# control, pictures smooth when scaled. On GNOME with Qt 6.8 and later the
# program stays on Wayland and frames its windows itself: there each window is
# checked on the picture it gives mutter, at the monitor's scale, and the
# program is driven through the accessibility bus, as Wayland takes no input
# from outside.
#
# usage: desktops_e2e.sh list
#        desktops_e2e.sh ENVIRONMENT MORVELLE XCLIENT ASSETS SHOTS
set -euo pipefail

# name        | theme | Xft.dpi | QT_SCALE_FACTOR | fonts  | screen    | desktop
environments='
light-100     | light | 96      | -   | system | 1024x768  | openbox
dark-100      | dark  | 96      | -   | system | 1024x768  | openbox
light-125     | light | 120     | -   | system | 1280x1024 | openbox
dark-150      | dark  | -       | 1.5 | system | 1280x1024 | openbox
light-200     | light | 192     | -   | system | 1920x1200 | openbox
dark-300      | dark  | 288     | -   | system | 2560x1600 | openbox
font-ipa      | light | 96      | -   | ipa    | 1024x768  | openbox
font-noto     | light | 96      | -   | noto   | 1024x768  | openbox
font-none     | dark  | 96      | -   | none   | 1024x768  | openbox
small-175     | light | 168     | -   | system | 1366x768  | openbox
small-200     | dark  | 192     | -   | system | 1024x768  | openbox
small-640     | light | 96      | -   | system | 640x480   | openbox
gnome-100     | light | 96      | -   | system | 1024x768  | gnome
gnome-200     | light | 192     | -   | system | 1920x1200 | gnome
'

if [ "${1:-}" = list ]; then
    sed -n 's/^\([a-z0-9-]*\) *|.*/\1/p' <<<"$environments"
    exit 0
fi

name=$1 morvelle=$2 xclient=$3 assets=$4 shots=$5/$1
row=$(grep "^$name " <<<"$environments") || { echo "no such environment: $name" >&2; exit 2; }
IFS='|' read -r _ theme dpi qt_scale fonts screen desktop <<<"${row// /}"
# The scale the windows are drawn at, device pixels per design pixel.
if [ "$qt_scale" != - ]; then scale=$qt_scale; else scale=$(awk "BEGIN {print $dpi / 96}"); fi

bound=60 # seconds: the limit for anything awaited; a loaded machine still passes
work=$(mktemp -d)
started=() # every process started here, ended by its id on the way out
mkdir -p "$shots"
rm -f "$shots"/*

# --- Plumbing, as in x11_e2e.sh ---------------------------------------------

# shellcheck source=processes.sh
source "$(dirname "$(readlink -f "$0")")/processes.sh"
# shellcheck source=display.sh
source "$(dirname "$(readlink -f "$0")")/display.sh"
# shellcheck source=compositors.sh
source "$(dirname "$(readlink -f "$0")")/compositors.sh"

clean_up_on_exit

# The route the windows take: to X11 (openbox, and GNOME's Xwayland on Qt 6.4),
# or on GNOME with Qt 6.8 and later, to Wayland. The monitor's scale is set
# before the program starts, so the route is read from the Qt the linker gives
# it; the Qt it then runs on is checked to be that one.
route=x11
linked_qt=$(qt_version_linked "$morvelle")
[ "$desktop" = gnome ] && frames_in_shared_memory "$linked_qt" && route=wayland
record=$work/morvelle.wire # what the program and mutter say, on the Wayland route
probe=$(dirname "$(readlink -f "$0")")/a11y_probe.py

failures=0
fail() {
    echo "FAIL [$name]: $*" >&2
    # What the X server, the window manager and the program said, kept with the screenshots.
    local log
    for log in "$work"/*.log "$work"/morvelle.std* "$record"; do
        [ -s "$log" ] && cp "$log" "$shots/"
    done
    what_the_program_did
    exit 1
}
# A failed check: noted, and the run goes on, so one run shows every fault.
flaw() {
    echo "FAIL [$name] $window_name: $*" >&2
    failures=$((failures + 1))
}
note() { echo "[$name] $*"; }

# --- The desktop -------------------------------------------------------------

# The desktop: a virtual X server of the environment's size with openbox, and
# the desktop's font DPI, which Qt takes for the display scale.
# On GNOME, the font DPI is what its settings daemon gives X11 programs for the
# display scale; Wayland programs take the monitor's scale, set as GNOME's
# display settings set it, and a screen reader's accessibility bus runs, by
# which the test drives them.
start_desktop() {
    case $desktop in
    openbox) start_display "$screen" ;;
    gnome)
        export HOME=$work/home XDG_CACHE_HOME=$work/cache
        mkdir -p "$HOME"
        start_gnome "$screen"
        if [ "$route" = wayland ]; then
            set_monitor_scale "$scale"
            switch_on_accessibility
            mkdir "$work/pictures"
            record_wayland "$work/gnome" "$record" "$work/pictures"
        fi
        ;;
    esac
    if [ "$dpi" != - ]; then echo "Xft.dpi: $dpi" | xrdb -nocpp -merge; fi
}

# A dark colour scheme as the KDE desktop writes it; Qt's own KDE theme reads it.
write_dark_scheme() {
    mkdir -p "$1"
    local group
    {
        for group in Window View Button Selection Tooltip; do
            echo "[Colors:$group]"
            case $group in
            Window) echo "BackgroundNormal=42,46,50" && echo "BackgroundAlternate=49,54,59" ;;
            View) echo "BackgroundNormal=27,30,32" && echo "BackgroundAlternate=35,38,41" ;;
            Button) echo "BackgroundNormal=49,54,59" && echo "BackgroundAlternate=30,87,116" ;;
            Selection) echo "BackgroundNormal=61,174,233" && echo "BackgroundAlternate=30,87,116" ;;
            Tooltip) echo "BackgroundNormal=49,54,59" && echo "BackgroundAlternate=42,46,50" ;;
            esac
            echo "ForegroundNormal=252,252,252"
            echo "ForegroundInactive=161,169,177"
            echo "ForegroundActive=61,174,233"
            echo "DecorationFocus=61,174,233"
            echo "DecorationHover=61,174,233"
            echo
        done
    } >"$1/kdeglobals"
}

# A fontconfig that knows only the fonts of one folder, so the program meets a
# desktop with just that Japanese font, or none.
write_fonts() {
    local folder
    case $1 in
    ipa) folder=/usr/share/fonts/opentype/ipafont-gothic ;;
    noto) folder=/usr/share/fonts/opentype/noto ;;
    none) folder=/usr/share/fonts/truetype/dejavu ;;
    esac
    [ -d "$folder" ] || fail "the fonts of this desktop are not installed: $folder"
    cat >"$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$folder</dir>
  <cachedir>$work/fontconfig</cachedir>
</fontconfig>
EOF
}

# --- The program -------------------------------------------------------------

start_morvelle() {
    # The desktop's own settings go; each environment sets its own.
    local environment=(-u XDG_CURRENT_DESKTOP -u KDE_SESSION_VERSION -u QT_SCALE_FACTOR -u QT_QPA_PLATFORMTHEME
                       -u QT_STYLE_OVERRIDE -u FONTCONFIG_FILE XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8)
    mkdir -m 0700 "$work/runtime"
    if [ "$theme" = dark ]; then
        write_dark_scheme "$work/kde"
        environment+=(XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 XDG_CONFIG_HOME="$work/kde")
    fi
    [ "$desktop" = gnome ] && environment+=("${gnome_login[@]}")
    [ "$route" = wayland ] && environment+=(WAYLAND_DISPLAY="$recorded_display")
    [ "$qt_scale" = - ] || environment+=(QT_SCALE_FACTOR="$qt_scale")
    if [ "$fonts" != system ]; then
        write_fonts "$fonts"
        environment+=(FONTCONFIG_FILE="$work/fonts.conf")
    fi
    env "${environment[@]}" "$morvelle" >"$work/morvelle.stdout" 2>"$work/morvelle.stderr" &
    pid=$!
    started+=("$pid")
    program_started "$pid" "$work/morvelle.stderr" "$work/morvelle.stdout"
}

# next_drawn_window OLD WHAT: waits for the program's next window, and for it
# to have drawn itself; its id goes to $window.
next_drawn_window() {
    next_window "$pid" "$1" "$2"
    "$xclient" ping "$window" "$bound" || fail "$2 does not answer"
}

# --- Measures ----------------------------------------------------------------

# device N: a design length in device pixels, rounded.
device() { awk "BEGIN {printf \"%d\", $1 * $scale + 0.5}"; }

# region X Y W H [INSET]: a design rectangle of the client area in device pixels,
# less INSET design pixels on every side, as an ImageMagick geometry. Edges round
# inwards, so the region never takes in a pixel beyond the control.
region() {
    awk -v x="$1" -v y="$2" -v w="$3" -v h="$4" -v i="${5:-0}" -v s="$scale" 'BEGIN {
        x0 = (x + i) * s; y0 = (y + i) * s; x1 = (x + w - i) * s; y1 = (y + h - i) * s
        x0 = (x0 == int(x0)) ? x0 : int(x0) + 1; y0 = (y0 == int(y0)) ? y0 : int(y0) + 1
        printf "%dx%d+%d+%d", int(x1) - x0, int(y1) - y0, x0, y0 }'
}

# ink PICTURE GEOMETRY: what is drawn over the region's ground, the ground being
# its most frequent colour. Prints "contrast left top right bottom rows ground":
#   contrast  the contrast ratio (as the web's accessibility guidelines define it)
#             of the ink against the ground, at the strongest ink pixel but a few,
#             so a stray pixel does not decide it
#   box       the ink's bounding box within the region, -1s when there is none
#   rows      the bands of rows that hold ink, "top-bottom" each, comma-separated
#   ground    the ground's relative luminance
ink() { "$pixels" ink "$1" "$2" "$scale" || fail "could not read region $2 of $1"; }

# The width and height of a geometry.
size_of() { local g=${1%%+*}; echo "${g%x*} ${g#*x}"; }

# --- The checks --------------------------------------------------------------

figures=() # contrast ratios and picture errors, for the summary

# capture WINDOW NAME: the screen with the window on it, its place and frame.
# Returns 1 when the window went away meanwhile. Returns 2 when the title was on
# the screen still once the picture was taken, yet the picture shows no pink
# lettering. The title, which lasts only a second, is taken with the program
# held at its first frame; the other windows stay until the test acts.
capture() {
    window_name=$2
    shot=$shots/$window_name.png
    geometry "$1" >"$work/geometry" 2>/dev/null && frame_extents "$1" >"$work/frame" 2>/dev/null || return 1
    read -r x y w h <"$work/geometry"
    read -r fl fr ft fb <"$work/frame"
    # Uncompressed first, which is quick; the kept PNG is written once the window is known to be on it.
    # Xwayland's root window holds no picture: there, the window is taken with its frame, whose
    # place on the screen is the picture's origin.
    if [ "$desktop" = gnome ]; then
        local frame
        frame=$(frame_of "$1")
        read -r ox oy _ _ < <(geometry "$frame")
        timeout 20 import -window "$frame" "$work/screen.ppm" </dev/null 2>/dev/null || return 1
    else
        ox=0 oy=0
        import -window root "$work/screen.ppm"
    fi
    if [ "$window_name" = title ]; then
        # Still mapped after the picture: it was on the screen all the while.
        local stayed=1 pink
        xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' && stayed=2
        pink=$(share "$work/screen.ppm" "${w}x$((h / 2))+$((x - ox))+$((y - oy))" '#FC389E' 0.2) \
            || fail "could not read the title on the screenshot"
        awk "BEGIN {exit !($pink >= 0.03)}" || return "$stayed"
    else
        [ "$(visible_windows "$pid")" = "$1" ] || return 1
    fi
    "$pixels" save "$work/screen.ppm" "$shot" || fail "could not keep the screenshot of the $window_name window"
}

# check_window LEFT TOP WIDTH HEIGHT: the window last captured, at its design
# size; at its design position where it fits on the screen there, else inside it.
check_window() {
    local left=$1 top=$2 width=$3 height=$4 sw sh
    read -r sw sh <<<"${screen/x/ }"

    local ew eh ex ey
    ew=$(device "$width") eh=$(device "$height") ex=$(device "$left") ey=$(device "$top")
    [ $((w - ew)) -le 1 ] && [ $((ew - w)) -le 1 ] && [ $((h - eh)) -le 1 ] && [ $((eh - h)) -le 1 ] \
        || flaw "client area ${w}x$h, expected ${ew}x$eh"
    [ $((x - fl)) -ge 0 ] && [ $((y - ft)) -ge 0 ] && [ $((x + w + fr)) -le "$sw" ] && [ $((y + h + fb)) -le "$sh" ] \
        || flaw "the window, frame included, reaches beyond the ${sw}x$sh screen: client ${w}x$h+$x+$y, frame $fl $fr $ft $fb"
    if [ $((ex - fl)) -ge 0 ] && [ $((ey - ft)) -ge 0 ] && [ $((ex + w + fr)) -le "$sw" ] && [ $((ey + h + fb)) -le "$sh" ]; then
        [ $((x - ex)) -le 1 ] && [ $((ex - x)) -le 1 ] && [ $((y - ey)) -le 1 ] && [ $((ey - y)) -le 1 ] \
            || flaw "the window fits at its design position $ex,$ey but shows at $x,$y"
    fi
    client=$work/$window_name.png
    "$pixels" save "$shot" "$client" "${w}x$h+$((x - ox))+$((y - oy))" || fail "could not cut the client area from $shot"
    "check_$window_name"
}

# expect_text WHAT GEOMETRY MINIMUM: text in the region reads at MINIMUM:1 or
# better and lies whole inside it. A cut shows as ink running into an edge; the
# top is left out, as text set against the top of its control may touch it whole.
expect_text() {
    local what=$1 where=$2 minimum=$3 contrast left top right bottom bands ground rw rh
    read -r contrast left top right bottom bands ground < <(ink "$client" "$where")
    read -r rw rh < <(size_of "$where")
    figures+=("$what $contrast")
    [ "$left" -ge 0 ] || { flaw "$what: no ink in $where"; return 0; }
    awk "BEGIN {exit !($contrast >= $minimum)}" || flaw "$what: contrast $contrast:1 against its ground, below $minimum:1"
    [ "$left" -gt 0 ] && [ "$right" -lt $((rw - 1)) ] && [ "$bottom" -lt $((rh - 1)) ] \
        || flaw "$what: the ink ($left,$top)-($right,$bottom) touches the edge of its ${rw}x$rh control: cut"
}

# colour_at GEOMETRY: the mean colour of a region of the client area, as RRGGBB.
colour_at() { "$pixels" mean "$client" "$1" || fail "could not read region $1 of $client"; }

# near RRGGBB RRGGBB: every channel within 12 of 255.
near() {
    local a=$1 b=$2 i d
    for i in 0 2 4; do
        d=$((16#${a:i:2} - 16#${b:i:2}))
        [ "${d#-}" -le 12 ] || return 1
    done
}

check_title() {
    # The picture's light-blue field at its corners: the picture is all there.
    local corner colour
    for corner in 2x2+1+1 "2x2+$(($(device 200) - 3))+$(($(device 199) - 3))"; do
        colour=$(colour_at "$corner")
        near "$colour" A7CAF0 || flaw "the title's corner $corner is #$colour, not the light-blue field"
    done
}

check_main() {
    # Each clover: the picture in the upper part, the number under it, both inside the face.
    local clover x y contrast left top right bottom bands ground rw rh
    for clover in "1 8 8" "2 104 8" "3 200 8" "4 56 112" "5 152 112"; do
        read -r number x y <<<"$clover"
        # Inside the border and the focus mark, whatever draws it.
        local face
        face=$(region "$x" "$y" 89 97 6)
        read -r contrast left top right bottom bands ground < <(ink "$client" "$face")
        read -r rw rh < <(size_of "$face")
        # Two bands of ink: the clover, then the number.
        if [[ $bands != *-*,*-* ]] || [[ $bands == *,*,* ]]; then
            flaw "clover $number: expected the picture and the number, found ink rows $bands in $face"
            continue
        fi
        local picture_bottom=${bands%%,*}
        picture_bottom=${picture_bottom#*-}
        [ "$top" -gt 0 ] || flaw "clover $number: the picture reaches the top of the face"
        # The number: from the blank row under the picture to the bottom of the face.
        local digit
        digit=$(awk -v g="$face" -v t="$((picture_bottom + 1))" 'BEGIN {
            split(g, a, "[x+]"); printf "%dx%d+%d+%d", a[1], a[2] - t, a[3], a[4] + t }')
        expect_text "number $number" "$digit" 4.5
        [ "$number" = 2 ] && smooth_clover "$face" "$picture_bottom"
    done
    expect_text "caption line 1" "$(region 0 216 297 25)" 3
    expect_text "caption line 2" "$(region 8 240 297 33)" 3
}

# smooth_clover FACE BOTTOM: at a scale between the drawings' own, the clover is
# drawn smoothly: it matches a smooth scaling of its largest drawing closely, and
# better than a blocky one. (Drawn blocky, it is about 0.06 off the smooth one.)
smooth_clover() {
    case $scale in 1 | 2 | 3) return 0 ;; esac
    local face=$1 bottom=$2 fw fh fx fy
    IFS='x+' read -r fw fh fx fy <<<"$face"
    local pw ph
    pw=$(device 45) ph=$(device 60)
    # The picture is centred across the face and ends where its band of ink ends.
    local px=$((fx + (fw - pw) / 2)) py=$((fy + bottom + 1 - ph + $(device 4)))
    local source=$assets/clover@2x.jpg
    [ -f "$assets/clover@3x.jpg" ] && source=$assets/clover@3x.jpg
    "$pixels" save "$client" "$work/clover-shown.png" "${pw}x$ph+$px+$py" || fail "could not cut the clover from $client"
    local best_smooth=1 best_blocky=1 filter dx dy error
    for filter in Triangle Point; do
        for dx in -1 0 1; do
            for dy in -1 0 1; do
                convert "$source" -filter "$filter" -resize "${pw}x$ph!" \
                    -background white -extent "${pw}x$ph+$dx+$dy" "$work/clover-$filter.png"
                error=$("$pixels" rmse "$work/clover-$filter.png" "$work/clover-shown.png") \
                    || fail "could not measure the clover against its $filter scaling"
                if [ "$filter" = Triangle ]; then
                    best_smooth=$(awk "BEGIN {print ($error < $best_smooth) ? $error : $best_smooth}")
                else
                    best_blocky=$(awk "BEGIN {print ($error < $best_blocky) ? $error : $best_blocky}")
                fi
            done
        done
    done
    figures+=("clover-smooth-rmse $best_smooth" "clover-blocky-rmse $best_blocky")
    awk "BEGIN {exit !($best_smooth < $best_blocky && $best_smooth < 0.03)}" \
        || flaw "the clover is not drawn smoothly: RMSE $best_smooth against a smooth scaling, $best_blocky against a blocky one"
}

check_result() {
    expect_text "heading" "$(region 64 16 185 33)" 1 # the design's red; it must only be whole
    # The message inside the picture box, which starts inside its 2-pixel frame.
    expect_text "message" "$(region $((16 + 2 + 8)) $((64 + 2 + 112)) 257 41)" 4.5
    # The end button: its text inside the button's bevel; its colours are the theme's.
    local button
    button=$(region 96 240 121 33 4)
    expect_text "end button" "$button" 4.5
    read -r _ _ _ _ _ _ ground < <(ink "$client" "$button")
    case $theme in
    dark) awk "BEGIN {exit !($ground < 0.2)}" || flaw "the dark theme did not reach the program: button face luminance $ground" ;;
    light) awk "BEGIN {exit !($ground > 0.4)}" || flaw "a light button face was expected: luminance $ground" ;;
    esac
}

# --- On Wayland ----------------------------------------------------------------

# On Wayland each window is read on the last picture it gave mutter, kept by
# the recorder: what mutter composes, Qt's frame and shadow included. No client
# learns where mutter put a window, so its place is mutter's and goes unchecked.

# picture_of INDEX: "PICTURE SCALE STATE" of the program's INDEXth window (see
# wayland_pictures); nothing before it has drawn.
picture_of() { wayland_pictures "$record" | awk -v i="$1" '$1 == i {print $2, $3, $4}'; }
has_picture() { [ -n "$(picture_of "$1")" ]; }

# drawn_focused INDEX: the window has drawn what mutter last asked of it, with the focus.
drawn_focused() { [ "$(picture_of "$1" | awk '{print $3}')" = active ]; }

# windows_up: how many windows the program shows: those it gave a picture,
# less those it took down.
windows_up() {
    local shown taken_down
    shown=$(wayland_windows "$record" | wc -l) || fail "could not read $record"
    taken_down=$(wayland_requests "$record" | grep -c '^xdg_toplevel\.destroy$') || true
    echo $((shown - taken_down))
}

# capture_wayland INDEX NAME: the window's picture, kept as $shot; its window
# geometry (in the monitor's logical pixels, frame included, shadow not) in
# geometry_w and geometry_h, its caption in caption.
capture_wayland() {
    window_name=$2
    shot=$shots/$window_name.png
    local picture
    read -r picture buffer_scale _ < <(picture_of "$1")
    "$pixels" save "$picture" "$shot" || fail "could not keep the picture of the $window_name window"
    read -r _ geometry_w geometry_h _ caption < <(wayland_windows "$record" | awk -v i="$1" '$1 == i')
    figures+=("$window_name-buffer-scale $buffer_scale")
}

# check_scale_told: the scale the window's picture is drawn at is the one
# mutter told it: as the buffer's scale, or by the fractional-scale protocol
# (with the buffer at scale 1, its size set apart).
check_scale_told() {
    local told
    told=$(wayland_fractional_scales "$record") || fail "could not read $record"
    figures+=("fractional-scales-told ${told:-none}")
    if [ "$buffer_scale" != 1 ] || [ -z "$told" ]; then
        [ "$buffer_scale" = "$scale" ] || flaw "the picture's buffer scale is $buffer_scale, not $scale"
    else
        [ "$told" = "$scale" ] || flaw "mutter told the windows the scales $told, not $scale"
    fi
}

# check_wayland_window WIDTH HEIGHT: the window last captured: its client area
# at the design size in device pixels, which shows the scale it was drawn at;
# the title bare, the others under Qt's title bar.
check_wayland_window() {
    local ew eh pw ph
    ew=$(device "$1") eh=$(device "$2")
    read -r pw ph < <("$pixels" size "$shot") || fail "could not read $shot"
    if [ "$window_name" = title ]; then
        # No frame and no shadow: the picture is the client area.
        x=0 y=0 w=$pw h=$ph
        local pink
        pink=$(share "$shot" "${w}x$((h / 2))+0+0" '#FC389E' 0.2) || fail "could not read the title's picture"
        awk "BEGIN {exit !($pink >= 0.03)}" || flaw "the title shows without its pink lettering ($pink of its upper half)"
    else
        # The client area: the light blue all through it, in the frame.
        read -r w h x y < <("$pixels" box "$shot" '#A7CAF0' 0.04) || fail "could not read $shot"
    fi
    [ $((w - ew)) -le 1 ] && [ $((ew - w)) -le 1 ] && [ $((h - eh)) -le 1 ] && [ $((eh - h)) -le 1 ] \
        || flaw "client area ${w}x$h in its ${pw}x$ph picture, expected ${ew}x$eh at scale $scale"
    check_scale_told
    [ "$window_name" = title ] || check_qt_frame "$1" "$2"
    client=$work/$window_name.png
    "$pixels" save "$shot" "$client" "${w}x$h+$x+$y" || fail "could not cut the client area from $shot"
    "check_$window_name"
}

# check_qt_frame WIDTH HEIGHT: Qt's frame in GNOME's look: the window geometry
# is the client area in a thin outline under a title bar, which is light and
# shows the caption, dark and whole in its middle. (Its buttons are those GNOME's
# settings name through the desktop portal; none runs here, and Qt shows none.)
check_qt_frame() {
    [ "$caption" = Morvelle ] || flaw "the caption is \"$caption\", not Morvelle"
    local sides=$((geometry_w - $1))
    local bar=$((geometry_h - $2 - sides / 2))
    [ "$sides" -ge 0 ] && [ "$sides" -le 4 ] && [ "$bar" -gt 20 ] \
        || { flaw "window geometry ${geometry_w}x$geometry_h: no title bar over the $1x$2 client area"; return 0; }
    local bar_height
    bar_height=$(device "$bar")
    [ "$y" -ge "$bar_height" ] || { flaw "the picture has no room for the title bar above the client area at $y"; return 0; }
    # The bar clear of the outline above it and the line under it, which
    # smoothing may widen by a pixel.
    local line
    line=$(device 2)
    bar_height=$((bar_height - 2 * line))
    client=$work/$window_name-bar.png
    "$pixels" save "$shot" "$client" "${w}x$bar_height+$x+$((y - line - bar_height))" || fail "could not cut the title bar from $shot"
    local contrast left top right bottom bands ground
    read -r _ _ _ _ _ _ ground < <(ink "$client" "${w}x$bar_height+0+0")
    awk "BEGIN {exit !($ground > 0.7)}" || flaw "the title bar is not light: luminance $ground"
    # The caption: in the bar's middle half, which the buttons at its ends stay out of.
    local middle=$((w / 2))x$bar_height+$((w / 4))+0
    expect_text "title bar caption" "$middle" 4.5
    read -r contrast left top right bottom bands ground < <(ink "$client" "$middle")
    # (Qt sets it a little right of the middle, 12 design pixels on Qt 6.8.2.)
    figures+=("caption-off-centre $(((left + right + 1) / 2 - w / 4))")
    # The same word on every window: its ink as on the clover window's bar.
    "$pixels" save "$client" "$work/$window_name-caption.png" \
        "$((right - left + 1))x$((bottom - top + 1))+$((w / 4 + left))+$top" || fail "could not cut the caption"
    if [ "$window_name" != main ]; then
        local error
        error=$("$pixels" rmse "$work/main-caption.png" "$work/$window_name-caption.png" 2>&1) \
            || { flaw "the caption's ink differs from the clover window's: $error"; return 0; }
        figures+=("caption-rmse $error")
        awk "BEGIN {exit !($error < 0.01)}" || flaw "the caption's ink differs from the clover window's: RMSE $error"
    fi
}

# drive STEP [N]: a step of the draw through AT-SPI (a11y_probe.py drive), a
# button pressed by its action as a screen reader presses it.
drive() { /usr/bin/python3 "$probe" drive "$pid" "$@" || fail "could not take the step $*"; }

if [ "$route" = wayland ]; then
    note "theme $theme, scale $scale, fonts $fonts, screen $screen, on Wayland (Qt $linked_qt)"
    start_desktop
    start_morvelle
    qt_loaded() { qt=$(qt_version_of "$pid"); }
    wait_until "the program to load Qt" qt_loaded
    [ "$qt" = "$linked_qt" ] || fail "the program runs on Qt $qt, not the Qt $linked_qt it is linked to"
    # The title shows for a second from its first picture: the program is
    # held (SIGSTOP) once mutter has it, until it is read.
    wait_until "the title's first picture" has_picture 1
    kill -STOP "$pid"
    [ "$(windows_up)" -eq 1 ] || { kill -CONT "$pid"; fail "the program was not held at its drawn title: $(windows_up) windows up"; }
    capture_wayland 1 title
    kill -CONT "$pid"
    check_wayland_window 200 199
    wait_until "the clover window, drawn with the focus as mutter last asked" drawn_focused 2
    [ "$(windows_up)" -eq 1 ] || flaw "the clover window is not the only window up: $(windows_up)"
    capture_wayland 2 main
    check_wayland_window 305 278
    drive press-clover 2
    wait_until "the result window, drawn with the focus as mutter last asked" drawn_focused 3
    [ "$(windows_up)" -eq 1 ] || flaw "the result window is not the only window up: $(windows_up)"
    capture_wayland 3 result
    check_wayland_window 306 280
    drive press-end
    wait_until "the program to end" gone "$pid"
    program_ended "$pid"
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
    [ ! -s "$work/morvelle.stderr" ] || fail "the program printed: $(head -c 400 "$work/morvelle.stderr")"
    note "figures: ${figures[*]}"
    note "pictures in $shots"
    [ "$failures" -eq 0 ] || fail "$failures check(s) failed"
    note "passed"
    exit 0
fi

# --- One run -----------------------------------------------------------------

note "theme $theme, scale $scale, fonts $fonts, screen $screen"
start_desktop
xdotool mousemove 0 0 # no pointer over a control: nothing lit up by hovering
# The title shows for a second from its first frame: the program is held
# (SIGSTOP) the moment that frame is up, until the title is captured.
start_morvelle
title=$("$xclient" stop-at-drawn "$pid" '#A7CAF0' "$bound") || fail "the program was not held at its drawn title"
captured=0
capture "$title" title || captured=$?
kill -CONT "$pid"
[ "$captured" -ne 1 ] || fail "the title window went while the program was held"
[ "$captured" -eq 0 ] || fail "the title window shows without its pink lettering"
check_window 377 213 200 199
next_drawn_window "$title" "the clover window"
main=$window
capture "$main" main || fail "the clover window went away"
check_window 327 211 305 278
read -r x y _ _ < <(geometry "$main")
xdotool mousemove --sync $((x + $(device $((104 + 44))))) $((y + $(device $((8 + 40))))) click 1
xdotool mousemove 0 0
next_drawn_window "$main" "the result window"
kekka=$window
capture "$kekka" result || fail "the result window went away"
check_window 327 222 306 280
read -r x y _ _ < <(geometry "$kekka")
xdotool mousemove --sync $((x + $(device 156))) $((y + $(device 256))) click 1
wait_until "the program to end" gone "$pid"
program_ended "$pid"
[ "$status" -eq 0 ] || fail "the program ended with status $status"

note "figures: ${figures[*]}"
note "screenshots in $shots"
[ "$failures" -eq 0 ] || fail "$failures check(s) failed"
note "passed"
