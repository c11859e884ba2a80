#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
"""The toplevel windows a Wayland client showed (gave a buffer), read from the
record wayland_record.py wrote of its connections, one line each, in the order
it made them:

    INDEX WIDTH HEIGHT DECORATION TITLE

WIDTH and HEIGHT are the window geometry it last gave the compositor: its
content with any frame it draws itself, without shadows. DECORATION is the
compositor's last word on who draws the frame: "server", "client", or "none"
where the two never spoke of it.

With --requests: every request the client sent, INTERFACE.MESSAGE a line.
With --clients: how many connections the record holds.
With --fractional-scales: the scales the compositor told the client's windows
by wp_fractional_scale_v1.preferred_scale (in 120ths), each once, in order.
With --pictures: INDEX PICTURE SCALE STATE a window, its last picture as the
recorder kept it (wayland_record.py --pictures), the buffer's scale, and
"active" or "inactive" by the compositor's last configure before it, or
"behind" while the window has not yet drawn what that configure asked.
With --closed: the INDEX of each of those windows the client has destroyed.

With --input: what the compositor told the client of its seat, in order, a
line each: "keyboard INDEX" as a window gets the keyboard focus, "keyboard -"
as it loses it; "key INDEX KEY STATE" for a key (its evdev code) pressed or
released at the focused window, "button INDEX BUTTON STATE" for a mouse
button over one; "pointer INDEX X Y" as the pointer enters or
moves over a window, X and Y in the window's own coordinates, "pointer -" as
it leaves.

usage: wayland_windows.py [--requests|--clients|--pictures|--fractional-scales|--input|--closed] RECORD
"""
import json
import struct
import sys


def entries(path):
    """The record's entries; a last line not yet ended is still being written."""
    with open(path, encoding='utf-8') as file:
        lines = file.read().split('\n')[:-1]
    for line in lines:
        entry = json.loads(line)
        if 'error' in entry:
            sys.exit(f'wayland_windows.py: the record of client {entry["client"]} is incomplete: {entry["error"]}')
        yield entry


def requests(record):
    return [f'{entry["interface"]}.{entry["message"]}' for entry in record if entry['sender'] == 'client']


def fractional_scales(record):
    told = [entry['args']['scale'] / 120 for entry in record
            if (entry['sender'], entry['interface'], entry['message']) == ('compositor', 'wp_fractional_scale_v1', 'preferred_scale')]
    return [f'{scale:g}' for scale in dict.fromkeys(told)]


def toplevels(record, seat=None):
    """The shown toplevels; SEAT, a list, gets (device, window or None, x, y)
    for every focus, key, pointer and button event (for a key or a button: its
    code and state for x and y), a window as its number in the list."""
    # [width, height, decoration, title, shown, picture, scale, its state, state by serial, state acked, closed]
    windows = []
    # Per connection and object id: the wl_surface of an xdg_surface, and the
    # window of an xdg_toplevel, xdg_surface, wl_surface or decoration.
    wl_surface_of, window_of = {}, {}
    for entry in record:
        key = entry['client'], entry['object']
        args = entry.get('args', {})
        call = entry['sender'], entry['interface'], entry['message']
        if call == ('client', 'xdg_wm_base', 'get_xdg_surface'):
            wl_surface_of[entry['client'], args['id']['id']] = args['surface']['id']
        elif call == ('client', 'xdg_surface', 'get_toplevel'):
            windows.append([0, 0, 'none', '', False, None, 1, 'behind', {}, 'behind', False])
            for object_id in args['id']['id'], entry['object'], wl_surface_of.get(key):
                if object_id is not None:
                    window_of[entry['client'], object_id] = windows[-1]
        elif call == ('client', 'wl_surface', 'attach') and args['buffer'] and key in window_of:
            window_of[key][4] = True
        elif call == ('compositor', 'xdg_toplevel', 'configure') and key in window_of:
            states = struct.unpack(f'={len(args["states"]) // 8}I', bytes.fromhex(args['states']))
            window_of[key][8]['next'] = 'active' if 4 in states else 'inactive'  # 4: activated
        elif call == ('compositor', 'xdg_surface', 'configure') and key in window_of:
            serials = window_of[key][8]
            serials[args['serial']] = serials.get('next', 'inactive')
            serials['last'] = args['serial']
        elif call == ('client', 'xdg_surface', 'ack_configure') and key in window_of:
            window_of[key][9] = args['serial']
        elif call == ('client', 'wl_surface', 'commit') and 'picture' in entry and key in window_of:
            window = window_of[key]
            window[5:8] = [entry['picture'], entry['scale'], window[9]]
        elif call == ('client', 'xdg_toplevel', 'destroy') and key in window_of:
            window_of[key][10] = True
        elif call == ('client', 'xdg_toplevel', 'set_title') and key in window_of:
            window_of[key][3] = args['title']
        elif call == ('client', 'xdg_surface', 'set_window_geometry') and key in window_of:
            window_of[key][0:2] = [args['width'], args['height']]
        elif call == ('client', 'zxdg_decoration_manager_v1', 'get_toplevel_decoration'):
            toplevel = window_of.get((entry['client'], args['toplevel']['id']))
            if toplevel:
                window_of[entry['client'], args['id']['id']] = toplevel
        elif call == ('compositor', 'zxdg_toplevel_decoration_v1', 'configure') and key in window_of:
            window_of[key][2] = {1: 'client', 2: 'server'}.get(args['mode'], str(args['mode']))
        elif seat is not None and call[0] == 'compositor' and call[1] in ('wl_keyboard', 'wl_pointer'):
            device = call[1][3:]
            if call[2] == 'enter':
                seat.append((device, window_of.get((entry['client'], args['surface']['id'])),
                             args.get('surface_x'), args.get('surface_y')))
            elif call[2] == 'leave':
                seat.append((device, None, None, None))
            elif call[2] in ('motion', 'key', 'button'):
                # To the window the device last entered.
                entered = [event for event in seat if event[0] == device]
                if entered and entered[-1][1] is not None:
                    if call[2] == 'motion':
                        seat.append((device, entered[-1][1], args['surface_x'], args['surface_y']))
                    else:
                        state = {0: 'released', 1: 'pressed'}.get(args['state'], args['state'])
                        seat.append((call[2], entered[-1][1], args[call[2]], state))
        elif call == ('compositor', 'wl_display', 'delete_id'):
            # The id is free for the client's next object.
            window_of.pop((entry['client'], args['id']), None)
            wl_surface_of.pop((entry['client'], args['id']), None)
    for window in windows:
        # The state of the configure the picture answers, while it is the last one.
        serials, drawn = window[8], window[7]
        window[7] = serials.get(drawn, 'behind') if drawn == serials.get('last') else 'behind'
    shown = [window for window in windows if window[4]]
    if seat is not None:
        # Windows by their place in the list, from 1; "-" for none (or one never shown).
        index = {id(window): str(number) for number, window in enumerate(shown, 1)}
        seat[:] = [(device, index.get(id(window), '-'), x, y) for device, window, x, y in seat]
    return [window[:4] + window[5:8] + window[10:] for window in shown]


def main():
    arguments = sys.argv[1:]
    if arguments[:1] == ['--requests'] and len(arguments) == 2:
        for request in requests(entries(arguments[1])):
            print(request)
    elif arguments[:1] == ['--pictures'] and len(arguments) == 2:
        for index, window in enumerate(toplevels(entries(arguments[1])), 1):
            if window[4]:
                print(index, *window[4:7])
    elif arguments[:1] == ['--input'] and len(arguments) == 2:
        seat = []
        toplevels(entries(arguments[1]), seat)
        for device, window, x, y in seat:
            if device == 'pointer' and window != '-':
                print(device, window, f'{x:g}', f'{y:g}')
            elif device in ('key', 'button'):
                print(device, window, x, y)
            else:
                print(device, window)
    elif arguments[:1] == ['--fractional-scales'] and len(arguments) == 2:
        print(*fractional_scales(entries(arguments[1])))
    elif arguments[:1] == ['--closed'] and len(arguments) == 2:
        for index, window in enumerate(toplevels(entries(arguments[1])), 1):
            if window[7]:
                print(index)
    elif arguments[:1] == ['--clients'] and len(arguments) == 2:
        print(len({entry['client'] for entry in entries(arguments[1])}))
    elif len(arguments) == 1:
        for index, (width, height, decoration, title, *_) in enumerate(toplevels(entries(arguments[0])), 1):
            print(index, width, height, decoration, title)
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main()
