# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# What the screen shows, shared by the end-to-end scripts; sourced after
# processes.sh. The sourcing script sets "work", "shots", "test_case",
# "shot_number", "assets" (the folder of the pictures) and, for hold_title,
# "xclient" (the xclient helper).

# fail MESSAGE: says what went wrong, keeps the screen as it was, ends the run.
fail() {
    echo "FAIL [$test_case]: $*" >&2
    local file
    file=$(shot failure 2>/dev/null) && echo "screen at the failure: $file" >&2
    what_the_program_did
    exit 1
}

note() { echo "[$test_case] $*"; }

expect_size() {
    local x y w h
    read -r x y w h < <(geometry "$1")
    [ "$w"x"$h" = "$2" ] || fail "$3: client area ${w}x$h, expected $2"
}

# --- Pictures --------------------------------------------------------------

# drawn WINDOW COLOUR: the window's top-left corner shows the colour: its first
# frame is up (a window is mapped before it is drawn).
drawn() {
    local x y w h part
    read -r x y w h < <(geometry "$1")
    import -window root -crop "5x5+$((x + 1))+$((y + 1))" +repage "$work/corner.png"
    part=$(share "$work/corner.png" 5x5+0+0 "$2" 0.06) || fail "could not read the corner of window $1"
    awk "BEGIN {exit !($part > 0.9)}"
}

# shot NAME: the whole screen as a person sees it; prints the file.
shot() {
    shot_number=$((shot_number + 1))
    local file
    file=$(printf '%s/%s-%02d-%s.png' "$shots" "$test_case" "$shot_number" "$1")
    import -window root "$file"
    echo "$file"
}

# client_picture WINDOW NAME: a screenshot cut to the window's client area.
client_picture() {
    local x y w h screen
    read -r x y w h < <(geometry "$1")
    screen=$(shot "$2")
    "$pixels" save "$screen" "$work/$2.png" "${w}x$h+$x+$y" || fail "could not cut the $2 window from $screen"
    echo "$work/$2.png"
}

# expect_colour PICTURE X Y #RRGGBB WHAT: the pixel is the colour, within 12 of 255 a channel.
expect_colour() {
    local picture=$1 x=$2 y=$3 colour=$4 actual
    actual=$("$pixels" colour "$picture" "$x" "$y") || fail "$5: could not read pixel ($x,$y) of $picture"
    local r g b
    read -r r g b <<<"$actual"
    local er=$((16#${colour:1:2})) eg=$((16#${colour:3:2})) eb=$((16#${colour:5:2}))
    local d
    for d in $((r - er)) $((g - eg)) $((b - eb)); do
        [ "${d#-}" -le 12 ] || fail "$5: pixel ($x,$y) is rgb($r,$g,$b), expected $colour"
    done
}

# expect_share PICTURE GEOMETRY #RRGGBB TOLERANCE MIN MAX WHAT
expect_share() {
    local part
    part=$(share "$1" "$2" "$3" "$4") || fail "$7: could not read region $2 of $1"
    awk "BEGIN {exit !($part >= $5 && $part <= $6)}" \
        || fail "$7: $part of region $2 is near $3, expected $5 to $6"
}

light_blue='#A7CAF0'

# hold_title PID: stops the process (SIGSTOP) the moment its first window, the
# title, has its first frame on the screen, light blue at its corners; its id
# goes to $title. The title's second counts from that frame, so it shows until
# the caller lets the process go on (kill -CONT).
hold_title() {
    title=$("$xclient" stop-at-drawn "$1" "$light_blue" "$bound") || fail "the program was not held at its drawn title"
}

# check_title WINDOW: the title, on a program held since the title's first frame
# (hold_title): the title lasts a second from that frame, and held, it shows
# all through the checks.
check_title() {
    local title=$1
    expect_size "$title" 200x199 "title window"
    # A splash screen: openbox gives it no frame and a task bar leaves it out by its type.
    [ "$(frame_extents "$title")" = "0 0 0 0" ] || fail "title window has a frame: $(frame_extents "$title")"
    local types
    types=$(xprop -id "$title" _NET_WM_WINDOW_TYPE)
    [[ $types == *"= _NET_WM_WINDOW_TYPE_SPLASH"* ]] || fail "title window's preferred type is not splash: $types"
    drawn "$title" "$light_blue" || fail "the title's first frame is not on the screen"
    local picture
    picture=$(client_picture "$title" title)
    expect_colour "$picture" 2 2 "$light_blue" "title field, top left"
    expect_colour "$picture" 197 196 "$light_blue" "title field, bottom right"
    expect_share "$picture" 200x100+0+0 '#FD399E' 0.2 0.03 1 "pink lettering in the title's upper half"
    expect_share "$picture" 200x99+0+100 '#46A13F' 0.2 0.03 1 "green clovers in the title's lower half"
    expect_share "$picture" 200x99+0+100 '#FD399E' 0.2 0 0.005 "no lettering in the title's lower half"
}

# A window shows (is mapped) before its first frame is drawn; on a slow
# machine, or under an emulator, the gap is long enough to see.
first_frame() { wait_until "the first frame of the $2" drawn "$1" "$light_blue"; }

check_clover_window() {
    local main=$1
    expect_size "$main" 305x278 "clover window"
    first_frame "$main" "clover window"
    local left right top bottom
    read -r left right top bottom < <(frame_extents "$main")
    [ "$top" -gt 0 ] || fail "clover window has no title bar (frame $left $right $top $bottom)"
    local picture
    picture=$(client_picture "$main" clover)
    local point
    for point in "2 2" "100 50" "298 105" "2 270" "302 275"; do
        # shellcheck disable=SC2086
        expect_colour "$picture" $point "$light_blue" "clover window background"
    done
    local x y
    for point in "8 8" "104 8" "200 8" "56 112" "152 112"; do
        read -r x y <<<"$point"
        expect_colour "$picture" $((x + 12)) $((y + 50)) '#FFFFFF' "face of the clover button at $point"
        expect_colour "$picture" $((x + 77)) $((y + 50)) '#FFFFFF' "face of the clover button at $point"
        expect_share "$picture" 45x60+$((x + 22))+$((y + 5)) '#47A140' 0.25 0.05 1 "clover on the button at $point"
    done
    expect_share "$picture" 305x57+0+216 '#008000' 0.2 0.02 0.6 "green caption text"
}

# check_result WINDOW: the result window shows one of the five rank pictures; prints its rank.
check_result() {
    local kekka=$1
    expect_size "$kekka" 306x280 "result window"
    first_frame "$kekka" "result window"
    local picture
    picture=$(client_picture "$kekka" result)
    expect_colour "$picture" 2 2 "$light_blue" "result window background"
    expect_colour "$picture" 303 277 "$light_blue" "result window background"
    expect_share "$picture" 185x33+64+16 '#FF0000' 0.15 0.03 0.6 "red heading"
    # The inside of the picture box starts inside its 2-pixel frame, at (18, 66).
    local inside=269x165+18+66
    "$pixels" save "$picture" "$work/inside.png" "$inside" || fail "could not cut the picture box from $picture"
    local p
    for p in "2 140" "266 5" "266 160" "2 5"; do
        # shellcheck disable=SC2086
        expect_colour "$work/inside.png" $p '#FFB9FF' "pink of the rank picture"
    done
    expect_share "$work/inside.png" 269x84+0+17 '#5FADF5' 0.15 0.03 0.8 "blue rank lettering"
    expect_share "$work/inside.png" 257x41+8+112 '#000000' 0.3 0.01 0.6 "message text"
    # Which picture: the band above the message against each rank's own picture.
    local rank best=0 best_error=1 error errors=""
    for rank in 1 2 3 4 5; do
        # The root mean square of the channels' differences, 0 to 1.
        error=$("$pixels" rmse "$assets/rank$rank.jpg" "$work/inside.png" 269x108+0+0) \
            || fail "could not measure the picture box against the rank picture $rank"
        errors+=" $rank:$error"
        if awk "BEGIN {exit !($error < $best_error)}"; then best=$rank best_error=$error; fi
    done
    awk "BEGIN {exit !($best_error < 0.05)}" || fail "the picture box shows none of the rank pictures (RMSE$errors)"
    echo "$best"
}

# --- Input -----------------------------------------------------------------

# click_client WINDOW X Y [REPEAT]: a real click at a point of the client area.
click_client() {
    local x y w h
    read -r x y w h < <(geometry "$1")
    xdotool mousemove --sync $((x + $2)) $((y + $3))
    xdotool click --repeat "${4:-1}" --delay 40 1
}
