#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
"""Starts the built program and checks it as a screen reader meets it.

Everything is read and done through AT-SPI, the desktop's accessibility bus,
as an assistive technology does; the keyboard goes through the X server.

usage: a11y_probe.py CASE MORVELLE SHOTS
  CASE  actions: the clovers and the end button pressed by their AT-SPI action
        keys:    arrow keys, Space and Escape on the real keyboard
usage: a11y_probe.py drive PID STEP
  one step of a whole draw of a program already running, on any display
  (nothing here reads the screen or sends keys):
  clover-window  waits for the clover window alone, with its five clovers
  press-clover N presses clover N by its AT-SPI action
  result         waits for the result window alone; prints the rank it shows
  press-end      presses 終了 by its AT-SPI action
usage: a11y_probe.py role-words [--untranslated] ROLE...
  the words a screen reader says for each role (an Atspi.Role name, such as
  PUSH_BUTTON), in the locale of the run, one a line; with --untranslated only
  those the desktop has no translation of in that locale

Roles are compared by their AT-SPI enum; their names, which change between
releases of libatspi ("push button", later "button"), are only printed.
"""
import locale
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import Atspi, GdkPixbuf  # noqa: E402

BOUND = 60  # seconds for anything awaited: a loaded machine still passes

# Run in an English locale: the windows' Japanese reaches screen readers as
# its reading and its meaning in English.
RANKS = {  # the rank's name and its message, as announced
    "Dai-kichi, great blessing": "Whatever you do goes splendidly!",
    "Chū-kichi, middle blessing": "Your luck is running well!",
    "Kichi, blessing": "Fairly good luck, perhaps?",
    "Shō-kichi, small blessing": "Watch out for small slips!",
    "Kyō, bad luck": "Better lie low today.",
}
END = "Shūryō, end"
CLOVER_NAMES = [f"Yotsuba no kurōbā, four-leaf clover {n}" for n in range(1, 6)]
CLOVER_MARK = (0x12, 0x39, 0x8A)  # the clovers' focus ring


def role_word(role):
    """What Orca says for a role, and the same word untranslated: the desktop's
    localized name for it, from libatspi (Orca 48) or, where libatspi has none
    (2.46), from ATK, whose words Orca 43 speaks."""
    if hasattr(Atspi, "role_get_localized_name"):
        return Atspi.role_get_localized_name(role), Atspi.role_get_name(role)
    gi.require_version("Atk", "1.0")
    from gi.repository import Atk
    atk_role = Atk.role_for_name(Atspi.role_get_name(role))
    return Atk.role_get_localized_name(atk_role), Atk.role_get_name(atk_role)


case = sys.argv[1]
if case == "role-words":
    locale.setlocale(locale.LC_ALL, "")  # as Orca does: messages too in the user's language
    untranslated_only = sys.argv[2:3] == ["--untranslated"]
    for name in sys.argv[2 + untranslated_only:]:
        word, untranslated = role_word(getattr(Atspi.Role, name))
        if not untranslated_only or word == untranslated:
            print(word)
    sys.exit(0)
if case != "drive":
    morvelle, shots = sys.argv[2:4]
    os.makedirs(shots, exist_ok=True)
shot_number = 0


class Failure(Exception):
    pass


def fail(message):
    raise Failure(message)


def note(message):
    print(f"[{case}] {message}", flush=True)


def wait_for(what, probe):
    deadline = time.monotonic() + BOUND
    while True:
        try:
            value = probe()
        except gi.repository.GLib.Error:
            value = None  # an object that went away while being read
        if value:
            return value
        if time.monotonic() > deadline:
            fail(f"waited {BOUND} s for {what}")
        time.sleep(0.05)


def role_name(node):
    """The role as a person reads it; the checks compare node.get_role()."""
    return node.get_role_name()


def states(node):
    state_set = node.get_state_set()
    return {s for s in Atspi.StateType.__enum_values__.values() if state_set.contains(s)}


def descendants(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def describe_tree(node, depth=0):
    lines = [f"{'  ' * depth}{role_name(node)} {node.get_name()!r} {node.get_description()!r}"]
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            lines += describe_tree(child, depth + 1)
    return lines


def the_application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def showing_windows(app):
    return [w for w in (app.get_child_at_index(i) for i in range(app.get_child_count()))
            if w is not None and Atspi.StateType.SHOWING in states(w)]


def only_window(app, what, test):
    def found():
        windows = showing_windows(app)
        return windows[0] if len(windows) == 1 and test(windows[0]) else None
    return wait_for(what, found)


def press(node):
    names = [Atspi.Action.get_action_name(node, i) for i in range(Atspi.Action.get_n_actions(node))]
    if "Press" not in names:
        fail(f"{node.get_name()!r} cannot be pressed; its actions are {names}")
    Atspi.Action.do_action(node, names.index("Press"))


def focused_control(window):
    for node in descendants(window):
        if Atspi.StateType.FOCUSED in states(node):
            return node
    return None


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "60", *keys], check=True)


def screenshot(name):
    global shot_number
    shot_number += 1
    path = os.path.join(shots, f"{case}-{shot_number:02d}-{name}.png")
    subprocess.run(["import", "-window", "root", path], check=True)
    return GdkPixbuf.Pixbuf.new_from_file(path), path


def pixel(picture, x, y):
    data = picture.get_pixels()
    at = y * picture.get_rowstride() + x * picture.get_n_channels()
    return tuple(data[at:at + 3])


def near(colour, wanted, tolerance):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, wanted))


def extents(node):
    box = node.get_extents(Atspi.CoordType.SCREEN)
    return box.x, box.y, box.width, box.height


def ring(x, y, w, h, inset):
    """The points along the four sides of a rectangle drawn `inset` pixels in."""
    for i in range(x + 8, x + w - 8, 3):
        yield i, y + inset
        yield i, y + h - 1 - inset
    for j in range(y + 8, y + h - 8, 3):
        yield x + inset, j
        yield x + w - 1 - inset, j


def expect_clover_mark(picture, path, button, has_it):
    """The focus ring: all along the clover's edge in its own dark colour, or nowhere."""
    x, y, w, h = extents(button)
    points = list(ring(x, y, w, h, 2))
    marked = sum(near(pixel(picture, px, py), CLOVER_MARK, 40) for px, py in points) / len(points)
    if has_it and marked < 0.9:
        fail(f"{button.get_name()} has the focus but only {marked:.2f} of its edge shows the mark ({path})")
    if not has_it and marked > 0.05:
        fail(f"{button.get_name()} lacks the focus but {marked:.2f} of its edge shows the mark ({path})")


def saturation(colour):
    high, low = max(colour), min(colour)
    return (high - low) / high if high else 0


def expect_button_mark(picture, path, button):
    """The end button's focus frame, drawn by the desktop's style in its
    highlight colour: a coloured line just inside the edge, where an unfocused
    button shows only grey."""
    x, y, w, h = extents(button)
    points = [p for inset in (1, 2, 3) for p in ring(x, y, w, h, inset)]
    marked = sum(saturation(pixel(picture, px, py)) > 0.35 for px, py in points) / len(points)
    if marked < 0.25:
        fail(f"{button.get_name()} has the focus but no focus frame shows ({marked:.2f} of its edge coloured; {path})")
    note(f"focus frame on {button.get_name()}: {marked:.2f} of its edge in colour")


def check_window(window, role, what):
    if window.get_role() != role or window.get_name() != "Morvelle":
        fail(f"the {what} reaches screen readers as {role_name(window)} {window.get_name()!r}, "
             f"expected {Atspi.role_get_name(role)} 'Morvelle'")


def rank_names_in(node):
    return [n for n in descendants(node) if n.get_name() in RANKS]


def clover_window(app):
    def found():
        windows = showing_windows(app)
        if len(windows) != 1 or windows[0].get_role() != Atspi.Role.FRAME:
            return None
        buttons = [n for n in descendants(windows[0]) if n.get_role() == Atspi.Role.PUSH_BUTTON]
        return (windows[0], buttons) if [b.get_name() for b in buttons] == CLOVER_NAMES else None
    return wait_for("the clover window alone, with its five clovers", found)


def result_window(app):
    def found():
        windows = showing_windows(app)
        if len(windows) != 1 or windows[0].get_role() != Atspi.Role.DIALOG:
            return None
        ends = [n for n in descendants(windows[0]) if n.get_role() == Atspi.Role.PUSH_BUTTON and n.get_name() == END]
        return (windows[0], ends[0]) if ends else None
    return wait_for("the result window alone, with 終了", found)


def drive(pid, step, argument):
    app = wait_for(f"process {pid} on the accessibility bus", lambda: the_application(pid))
    try:
        if step == "clover-window":
            window, _ = clover_window(app)
            check_window(window, Atspi.Role.FRAME, "clover window")
        elif step == "press-clover":
            _, buttons = clover_window(app)
            press(buttons[int(argument) - 1])
        elif step == "result":
            window, end = result_window(app)
            check_window(window, Atspi.Role.DIALOG, "result window")
            shown = rank_names_in(window)
            if len(shown) != 1 or shown[0].get_role() != Atspi.Role.IMAGE:
                fail("expected the one rank shown as an image, the tree holds\n" + "\n".join(describe_tree(window)))
            print(shown[0].get_name())
        elif step == "press-end":
            _, end = result_window(app)
            press(end)
        else:
            sys.exit(f"no such step: {step}")
    except Failure:
        print("what the program shows screen readers:\n" + "\n".join(describe_tree(app)), file=sys.stderr)
        raise


if case == "drive":
    try:
        drive(int(sys.argv[2]), sys.argv[3], sys.argv[4] if len(sys.argv) > 4 else None)
    except Failure as failure:
        print(f"FAIL [drive {' '.join(sys.argv[3:])}]: {failure}", file=sys.stderr)
        sys.exit(1)
    sys.exit(0)

# --- The run --------------------------------------------------------------

morvelle, shots = sys.argv[2:4]
os.makedirs(shots, exist_ok=True)
shot_number = 0

environment = dict(os.environ)
if "QT_LINUX_ACCESSIBILITY_ALWAYS_ON" in environment:
    fail("the program must find accessibility switched on by the desktop, not forced")
program = subprocess.Popen([morvelle], env=environment,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE)
try:
    app = wait_for("the program on the accessibility bus", lambda: the_application(program.pid))
    note(f"on the bus as {role_name(app)} {app.get_name()!r}")

    # The title lasts a second; seen or not, every window must be a window.
    def the_clover_window():
        for window in showing_windows(app):
            if window.get_role() != Atspi.Role.FRAME or window.get_name() != "Morvelle":
                fail(f"a window reaches screen readers as {role_name(window)} {window.get_name()!r}")
            if any(n.get_name() == CLOVER_NAMES[0] for n in descendants(window)):
                return window
        return None
    main = wait_for("the clover window", the_clover_window)
    main = only_window(app, "the clover window alone", lambda w: w == main)
    check_window(main, Atspi.Role.FRAME, "clover window")
    buttons = [n for n in descendants(main) if n.get_role() == Atspi.Role.PUSH_BUTTON]
    if [b.get_name() for b in buttons] != CLOVER_NAMES:
        fail(f"the clover window's buttons are {[b.get_name() for b in buttons]}")
    if rank_names_in(main):
        fail("the clover window already tells a rank")
    wait_for("the clover window to be active", lambda: Atspi.StateType.ACTIVE in states(main))
    wait_for("the first clover to have the focus", lambda: focused_control(main) == buttons[0])
    picture, path = screenshot("clover")
    for i, button in enumerate(buttons):
        expect_clover_mark(picture, path, button, i == 0)
    note("clover window: frame 'Morvelle', five named clovers, the first one marked")

    if case == "keys":
        # The arrows follow the layout: right along the top row, down to the
        # lower row, up again; Tab keeps the order 1 to 5.
        for keys, index in ((["Right"], 1), (["Down"], 3), (["Right"], 4), (["Up"], 1),
                            (["Right", "Down"], 4), (["Tab"], 0), (["shift+Tab"], 4)):
            key(*keys)
            wait_for(f"{' '.join(keys)} to move the focus to {CLOVER_NAMES[index]}",
                     lambda: focused_control(main) == buttons[index])
        picture, path = screenshot("clover-moved")
        for i, button in enumerate(buttons):
            expect_clover_mark(picture, path, button, i == 4)
        note("arrows and Tab moved the focus as the window looks")
        key("space")
    else:
        press(buttons[1])

    kekka = only_window(app, "the result window in place of the clover window",
                        lambda w: w != main and any(n.get_role() == Atspi.Role.PUSH_BUTTON for n in descendants(w)))
    check_window(kekka, Atspi.Role.DIALOG, "result window")
    wait_for("the result window to be active", lambda: Atspi.StateType.ACTIVE in states(kekka))
    end = wait_for("終了 to have the focus", lambda: focused_control(kekka))
    if end.get_name() != END or end.get_role() != Atspi.Role.PUSH_BUTTON:
        fail(f"the focus is on {role_name(end)} {end.get_name()!r}, expected the push button {END}")
    picture, path = screenshot("result")

    # What a screen reader says on arrival: the window, its description, the focused button.
    announced = " ".join([kekka.get_name(), kekka.get_description(), end.get_name(), end.get_description()])
    note(f"announced on arrival: {announced}")
    shown = rank_names_in(kekka)
    if len(shown) != 1:
        fail("expected the one rank shown, the tree holds " + repr([n.get_name() for n in shown])
             + "\n" + "\n".join(describe_tree(kekka)))
    image = shown[0]
    rank = image.get_name()
    message = RANKS[rank]
    if image.get_role() != Atspi.Role.IMAGE:
        fail(f"the rank reaches screen readers as {role_name(image)}, expected an image")
    # A screen reader speaks the focused button's description on arrival and
    # for "where am I"; the labels of a dialog it leaves unread.
    if end.get_description() != f"{rank}. {message}":
        fail(f"終了's description is {end.get_description()!r}, expected {rank}. {message}")
    labels = [n for n in descendants(image) if n.get_role() == Atspi.Role.LABEL]
    if [n.get_name() for n in labels] != [message]:
        fail(f"over the rank picture screen review finds {[n.get_name() for n in labels]}, expected [{message!r}]")
    if labels[0].get_parent() != image:
        fail(f"the message's parent is {role_name(labels[0].get_parent())}, not the rank picture it lies on")
    if any(n.get_name() == "message" for n in descendants(kekka)):
        fail("the design's placeholder is in the tree")
    expect_button_mark(picture, path, end)
    note(f"result window: dialog 'Morvelle' announcing {rank}. {message}, 終了 focused and marked")

    # A screen reader may ask about a window it knew after the window has
    # gone, before it has heard that it went, as this probe's own polling can.
    # The answer is an error; the program prints nothing of it (checked below).
    wait_for("the clover window to be gone from the tree",
             lambda: all(app.get_child_at_index(i) != main for i in range(app.get_child_count())))
    try:
        Atspi.Component.get_extents(main, Atspi.CoordType.SCREEN)
        fail("the clover window, gone, still answers for its place on the screen")
    except gi.repository.GLib.Error:
        pass
    note("asked of the clover window once gone: an error, as a screen reader expects")

    if case == "keys":
        key("Escape")
    else:
        press(end)
    try:
        status = program.wait(BOUND)
    except subprocess.TimeoutExpired:
        fail("the program did not end")
    if status != 0:
        fail(f"the program ended with status {status}")
    out, err = program.communicate()
    if out or err:
        fail(f"the program printed: {(out + err).decode(errors='replace')[:400]}")
    note("ended with status 0")
except Failure as failure:
    print(f"FAIL [{case}]: {failure}", file=sys.stderr)
    sys.exit(1)
finally:
    if program.poll() is None:
        program.kill()
        program.wait()
note("passed")
