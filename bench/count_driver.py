# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers

# Drives one run of bench/count from inside gdb, attached through valgrind's
# gdb server: stops the program at each QBackingStore::flush, lets the call
# return, looks at the screen while the program is frozen, and has callgrind
# dump its counts at the cut. Read by `gdb -batch -x`; its settings come in
# COUNT_* variables from bench/count.
import os
import subprocess

import gdb

pid = os.environ["COUNT_PID"]
probe = os.environ["COUNT_PROBE"]
mode = os.environ["COUNT_MODE"]  # title | click
view = os.environ.get("COUNT_VIEW", "title")
points = os.environ.get("COUNT_POINTS", "")
rank_variable = os.environ.get("COUNT_RANK_VARIABLE", "")


def run(command):
    gdb.execute(command, to_string=True)


class Entry(gdb.Breakpoint):
    """A function's entry, not the stub of the library that calls it."""

    def __init__(self, function, temporary=False):
        super().__init__(function, internal=True, temporary=temporary)

    def stop(self):
        return not gdb.execute("info symbol $pc", to_string=True).split(" in section")[0].endswith("@plt")


def stop_at(function):
    Entry(function, temporary=True)
    run("continue")


def shows(name):
    return subprocess.call([probe, "shows", pid, name, points]) == 0


def flush_until(name, dump=None):
    """Runs flush after flush until the window named shows; dumps the counts then."""
    flush = Entry("QBackingStore::flush")
    flushes = 0
    while True:
        run("continue")
        run("finish")
        flushes += 1
        if shows(name):
            break
        if flushes > 50:
            raise gdb.GdbError(f"count: the {name} window did not show in 50 flushes")
    flush.delete()
    if dump:
        run(f"monitor dump {dump}")
    return flushes


run("set pagination off")
run("set confirm off")
run("set breakpoint pending on")
run(f"target remote | vgdb --vgdb-prefix={os.environ['COUNT_VGDB_PREFIX']} --pid={pid}")

if mode == "title":
    # Phases, each a dump of its own: callgrind starts each dump's counts at 0.
    stop_at("main")
    run("monitor dump before-main")
    stop_at("QApplication::QApplication")
    run("monitor dump before-QApplication")
    run("finish")
    run("monitor dump QApplication")
    flushes = flush_until(view, dump="to-the-picture")
    print(f"count: cut after flush {flushes}")
else:
    flush_until("clover")
    # Over clover 1 first: the hover repaint is not part of the click.
    if subprocess.call([probe, "point", pid, "clover", "52", "56"]) != 0:
        raise gdb.GdbError("count: no clover window to point at")
    # A second of draws, so that what the window did after its first frame is done.
    tick = Entry("QTimer::timeout")
    for _ in range(10):
        run("continue")
    tick.delete()
    run("monitor zero")
    subprocess.check_call([probe, "press"])
    # The same rank for every program: set as the click reads it.
    stop_at("QAbstractButton::clicked")
    run(f"set var {rank_variable} = {os.environ['COUNT_RANK']}")
    flushes = flush_until("result", dump="click")
    print(f"count: cut after flush {flushes}")

try:
    run("monitor v.kill")
except gdb.error:
    pass  # the connection goes with the program
