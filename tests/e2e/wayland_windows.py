#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
"""The toplevel windows a Wayland client showed (gave a buffer), read from its
protocol log (WAYLAND_DEBUG=client on its standard error), one line each, in
the order it made them:

    INDEX WIDTH HEIGHT DECORATION TITLE

WIDTH and HEIGHT are the window geometry it last gave the compositor: its
content with any frame it draws itself, without shadows. DECORATION is the
compositor's last word on who draws the frame: "server", "client", or "none"
where the two never spoke of it.

usage: wayland_windows.py LOG
"""
import re
import sys

CALL = re.compile(r'^\[[ 0-9.]+\]\s+(->\s+)?(\w+)@(\d+)\.(\w+)\((.*)\)$')


def toplevels(lines):
    windows = []  # [width, height, decoration, title, shown]
    by_toplevel, by_surface, by_decoration, by_wl_surface, wl_surface_of = {}, {}, {}, {}, {}
    for line in lines:
        call = CALL.match(line.strip())
        if not call:
            continue
        sent, interface, number, request, arguments = call.groups()
        if sent and request == 'get_xdg_surface':
            shell_surface, surface = re.findall(r'@(\d+)', arguments)
            wl_surface_of[shell_surface] = surface
        elif sent and interface == 'xdg_surface' and request == 'get_toplevel':
            windows.append([0, 0, 'none', '', False])
            by_toplevel[re.search(r'xdg_toplevel@(\d+)', arguments).group(1)] = windows[-1]
            by_surface[number] = windows[-1]
            by_wl_surface[wl_surface_of.get(number)] = windows[-1]
        elif sent and interface == 'wl_surface' and request == 'attach' and not arguments.startswith('nil'):
            if number in by_wl_surface:
                by_wl_surface[number][4] = True
        elif sent and interface == 'xdg_toplevel' and request == 'set_title' and number in by_toplevel:
            by_toplevel[number][3] = re.match(r'"(.*)"$', arguments).group(1)
        elif sent and interface == 'xdg_surface' and request == 'set_window_geometry' and number in by_surface:
            _, _, width, height = (int(value) for value in arguments.split(','))
            by_surface[number][0:2] = [width, height]
        elif sent and request == 'get_toplevel_decoration':
            decoration, toplevel = re.findall(r'@(\d+)', arguments)
            by_decoration[decoration] = by_toplevel.get(toplevel)
        elif not sent and interface == 'zxdg_toplevel_decoration_v1' and request == 'configure':
            window = by_decoration.get(number)
            if window:
                window[2] = {'1': 'client', '2': 'server'}.get(arguments.strip(), arguments)
    return [window[:4] for window in windows if window[4]]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding='utf-8', errors='replace') as log:
        for index, (width, height, decoration, title) in enumerate(toplevels(log), 1):
            print(index, width, height, decoration, title)


if __name__ == '__main__':
    main()
