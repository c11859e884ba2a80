#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
"""Sets the scale of mutter's one monitor, as GNOME's display settings do,
through mutter's DisplayConfig on the session bus; prints the scale mutter
then reports for it. The monitor keeps its mode; the scale must be one mutter
offers for that mode.

usage: monitor_scale.py SCALE
"""
import sys

from gi.repository import Gio, GLib

PATH = "/org/gnome/Mutter/DisplayConfig"
TEMPORARY = 1  # ApplyMonitorsConfig's method: until mutter ends, not written to monitors.xml


def call(bus, method, arguments=None):
    return bus.call_sync("org.gnome.Mutter.DisplayConfig", PATH, "org.gnome.Mutter.DisplayConfig", method,
                         arguments, None, Gio.DBusCallFlags.NONE, 10000, None).unpack()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    wanted = float(sys.argv[1])
    bus = Gio.bus_get_sync(Gio.BusType.SESSION)
    serial, monitors, _, _ = call(bus, "GetCurrentState")
    if len(monitors) != 1:
        sys.exit(f"monitor_scale.py: mutter has {len(monitors)} monitors, not one")
    (connector, _, _, _), modes, _ = monitors[0]
    mode = next(m for m in modes if m[6].get("is-current"))
    if not any(abs(scale - wanted) < 1e-6 for scale in mode[5]):
        sys.exit(f"monitor_scale.py: mode {mode[0]} offers the scales {mode[5]}, not {wanted}")
    logical = [(0, 0, wanted, 0, True, [(connector, mode[0], {})])]
    call(bus, "ApplyMonitorsConfig", GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})", (serial, TEMPORARY, logical, {})))
    _, _, logical_monitors, _ = call(bus, "GetCurrentState")
    print(*(monitor[2] for monitor in logical_monitors))


if __name__ == "__main__":
    main()
