#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
"""A Wayland proxy that writes down what its clients and the compositor say.

It listens on SOCKET and, for each client that connects, connects to the
compositor's socket COMPOSITOR and passes on every byte and file descriptor
both ways as it came. What passes it decodes from the wire, with the argument
types of the protocol files installed under /usr/share/wayland and
/usr/share/wayland-protocols, and appends to RECORD, one JSON object a line:

    {"client": 1, "sender": "client", "object": 3, "interface": "wl_surface",
     "message": "attach", "args": {"buffer": {"id": 12, "interface": "wl_buffer"}, "x": 0, "y": 0}}

"client" counts the connections from 1; "sender" is "client" for a request
and "compositor" for an event. Arguments by their protocol names: int and
uint as numbers, fixed as a float, a string or null, an object or new_id as
{"id", "interface"} (an untyped new_id, as wl_registry.bind's, with its
"version" too) or null, an array as hex, a file descriptor as "fd". A message
the installed protocol files do not describe (an object of a protocol not
installed, an opcode past the file's) has "message" null and its "opcode";
one that does not fit what its protocol says, and a stream that cannot be
read on, have "error".

With --pictures FOLDER it also keeps what each window shows, as the
compositor gets it: at each wl_surface.commit that brings a buffer of shared
memory, the buffer's pixels go to FOLDER/CLIENT-SURFACE.png (the last one of
that surface; written whole, then renamed into place), and the commit's
entry names the file in "picture" with the buffer's "scale".

With --hold WINDOW FILE, the first commit of each client's WINDOW-th toplevel
(counted from 1) is passed on only once FILE exists, and so is all the client
sends after it: the compositor frames the window no sooner. That commit's entry
has "held", the seconds it waited.

usage: wayland_record.py [--pictures FOLDER] [--hold WINDOW FILE] SOCKET COMPOSITOR RECORD
"""
import array
import collections
import glob
import itertools
import json
import mmap
import os
import socket
import struct
import sys
import threading
import time
import xml.etree.ElementTree as ElementTree
import zlib

PROTOCOL_FOLDERS = ['/usr/share/wayland', '/usr/share/wayland-protocols']
MAX_FDS = 255  # libwayland sends 28 at most at a time


def protocols(folders):
    """interface name -> {"client": requests, "compositor": events}, each a list
    by opcode of (message name, [(argument name, type, interface or None)])."""
    interfaces = {}
    for folder in folders:
        for path in sorted(glob.glob(f'{folder}/**/*.xml', recursive=True)):
            root = ElementTree.parse(path).getroot()
            if root.tag != 'protocol':
                continue
            for interface in root.iter('interface'):
                interfaces.setdefault(interface.get('name'), {
                    sender: [(message.get('name'),
                              [(arg.get('name'), arg.get('type'), arg.get('interface')) for arg in message.iter('arg')])
                             for message in interface.findall(tag)]
                    for sender, tag in (('client', 'request'), ('compositor', 'event'))})
    return interfaces


class Malformed(Exception):
    pass


class Arguments:
    """Reads a message's arguments in wire order (host byte order, 32-bit words)."""

    def __init__(self, body):
        self.body, self.at = body, 0

    def word(self, kind='I'):
        if self.at + 4 > len(self.body):
            raise Malformed(f'the message ends before its argument at byte {8 + self.at}')
        (value,) = struct.unpack_from('=' + kind, self.body, self.at)
        self.at += 4
        return value

    def bytes(self):
        length = self.word()
        end = self.at + length
        if end > len(self.body):
            raise Malformed(f'an argument of {length} bytes runs past the message')
        data = self.body[self.at:end]
        self.at += (length + 3) & ~3
        return data


class Connection:
    """One client's objects, as both sides made and deleted them."""

    numbers = itertools.count(1)

    def __init__(self, recorder, interfaces, pictures=None, hold=None):
        self.number = next(Connection.numbers)
        self.recorder, self.interfaces, self.pictures = recorder, interfaces, pictures
        # With a hold: (the toplevel's number, the file it waits for); the
        # surfaces of the client's xdg_surfaces, its toplevels so far, and the
        # surface whose first commit waits.
        self.hold = hold
        self.xdg_surfaces, self.toplevels, self.held_surface = {}, 0, None
        self.objects = {1: 'wl_display'}
        self.lock = threading.Lock()
        # With pictures: the file descriptors the client sent, in order, until
        # their messages are read; its pools, buffers, and what each surface has
        # attached and at which scale.
        self.fds = collections.deque()
        self.pools, self.buffers, self.attached, self.scales = {}, {}, {}, {}

    def decode(self, sender, message, before_hold=None):
        """Writes the message down; where it is the commit to hold, only once
        before_hold (which passes on what came before it, then waits) returns."""
        object_id, word = struct.unpack_from('=II', message)
        opcode = word & 0xffff
        entry = {'client': self.number, 'sender': sender, 'object': object_id}
        with self.lock:
            interface = entry['interface'] = self.objects.get(object_id)
            messages = self.interfaces.get(interface, {}).get(sender, [])
            if opcode >= len(messages):
                entry.update(message=None, opcode=opcode)
                self.recorder.write(entry)
                return
            name, signature = messages[opcode]
            entry['message'] = name
            try:
                entry['args'] = self.arguments(Arguments(message[8:]), signature)
            except Malformed as error:
                entry['error'] = f'{interface}.{name}: {error}'
            if interface == 'wl_display' and name == 'delete_id' and 'args' in entry:
                self.objects.pop(entry['args']['id'], None)
            if self.pictures and sender == 'client' and 'args' in entry:
                self.follow_pictures(entry)
            hold = bool(self.hold) and sender == 'client' and 'args' in entry and self.follow_toplevels(entry)
            if not hold:
                self.recorder.write(entry)
                return
        # Waited for without the lock: the compositor's events go on meanwhile.
        entry['held'] = before_hold()
        self.recorder.write(entry)

    def follow_toplevels(self, entry):
        """Whether this is the commit of the held toplevel's surface."""
        call, args, target = (entry['interface'], entry['message']), entry['args'], entry['object']
        if call == ('xdg_wm_base', 'get_xdg_surface') and args['id'] and args['surface']:
            self.xdg_surfaces[args['id']['id']] = args['surface']['id']
        elif call == ('xdg_surface', 'get_toplevel'):
            self.toplevels += 1
            if self.toplevels == self.hold[0]:
                self.held_surface = self.xdg_surfaces.get(target)
        elif call == ('wl_surface', 'commit') and target == self.held_surface:
            self.held_surface = None
            return True
        return False

    def wait_for_release(self):
        """The seconds until the held commit may go on."""
        started = time.monotonic()
        while not os.path.exists(self.hold[1]):
            time.sleep(0.01)
        return round(time.monotonic() - started, 3)

    def follow_pictures(self, entry):
        call, args, target = (entry['interface'], entry['message']), entry['args'], entry['object']
        fds = [self.fds.popleft() for kind in args.values() if kind == 'fd' and self.fds]
        if call == ('wl_shm', 'create_pool') and fds:
            self.pools[args['id']['id']] = [fds.pop(0), args['size']]
        elif call == ('wl_shm_pool', 'resize') and target in self.pools:
            self.pools[target][1] = args['size']
        elif call == ('wl_shm_pool', 'create_buffer'):
            self.buffers[args['id']['id']] = (target, args['offset'], args['width'], args['height'],
                                             args['stride'], args['format'])
        elif call == ('wl_surface', 'attach'):
            self.attached[target] = args['buffer']['id'] if args['buffer'] else None
        elif call == ('wl_surface', 'set_buffer_scale'):
            self.scales[target] = args['scale']
        elif call == ('wl_surface', 'commit') and self.attached.get(target) in self.buffers:
            path = os.path.join(self.pictures, f'{self.number}-{target}.png')
            if self.save(self.buffers[self.attached.pop(target)], path):
                entry['picture'], entry['scale'] = path, self.scales.get(target, 1)
        for fd in fds:
            os.close(fd)

    def save(self, buffer, path):
        """The buffer's pixels as an RGBA PNG; whether it could be read."""
        pool, offset, width, height, stride, pixel_format = buffer
        if pool not in self.pools or pixel_format not in (0, 1) or width <= 0 or height <= 0:
            return False  # not one of shared memory's two formats every compositor takes
        fd, size = self.pools[pool]
        if offset + stride * (height - 1) + width * 4 > size:
            return False
        with mmap.mmap(fd, size, mmap.MAP_SHARED, mmap.PROT_READ) as memory:
            rows = [memory[offset + y * stride:offset + y * stride + width * 4] for y in range(height)]
        picture = bytearray()
        for row in rows:
            # Little-endian (A)RGB32 is B G R A in memory; alpha is premultiplied.
            rgba = bytearray(len(row))
            rgba[0::4], rgba[1::4], rgba[2::4] = row[2::4], row[1::4], row[0::4]
            rgba[3::4] = row[3::4] if pixel_format == 0 else b'\xff' * width
            if pixel_format == 0:
                for x in range(3, len(rgba), 4):
                    if 0 < rgba[x] < 255:
                        for channel in range(x - 3, x):
                            rgba[channel] = min(255, rgba[channel] * 255 // rgba[x])
            picture += b'\0' + rgba
        def chunk(kind, data):
            return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
        png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
               + chunk(b'IDAT', zlib.compress(bytes(picture), 1)) + chunk(b'IEND', b''))
        with open(path + '.new', 'wb') as file:
            file.write(png)
        os.rename(path + '.new', path)
        return True

    def arguments(self, wire, signature):
        args = {}
        for name, kind, interface in signature:
            if kind == 'int':
                value = wire.word('i')
            elif kind == 'uint':
                value = wire.word()
            elif kind == 'fixed':
                value = wire.word('i') / 256
            elif kind == 'string':
                data = wire.bytes()
                value = data[:-1].decode('utf-8', 'replace') if data else None
            elif kind == 'array':
                value = wire.bytes().hex()
            elif kind == 'fd':
                value = 'fd'  # it travels beside the bytes, not in them
            elif kind == 'object':
                number = wire.word()
                value = {'id': number, 'interface': self.objects.get(number)} if number else None
            elif kind == 'new_id':
                value = {}
                if interface is None:  # wl_registry.bind: the interface is named on the wire
                    data = wire.bytes()
                    interface = data[:-1].decode('utf-8', 'replace')
                    value['version'] = wire.word()
                number = wire.word()
                value.update(id=number, interface=interface)
                if number:
                    self.objects[number] = interface
                else:
                    value = None
            else:
                raise Malformed(f'argument {name} of a type unknown here: {kind}')
            args[name] = value
        if wire.at != len(wire.body):
            raise Malformed(f'{len(wire.body) - wire.at} bytes left over after the arguments')
        return args


class Recorder:
    def __init__(self, path):
        self.file = open(path, 'a', encoding='utf-8')
        self.lock = threading.Lock()

    def write(self, entry):
        line = json.dumps(entry, ensure_ascii=False) + '\n'
        with self.lock:
            self.file.write(line)
            self.file.flush()


def forward(connection, sender, source, target):
    """Passes on what source sends, as it came, once each message in it is written down."""
    held = b''
    readable = True
    try:
        while True:
            data, ancillary, flags, _ = source.recvmsg(65536, socket.CMSG_SPACE(MAX_FDS * 4))
            if not data:
                break
            fds = array.array('i')
            for level, kind, payload in ancillary:
                if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
                    fds.frombytes(payload[:len(payload) - len(payload) % fds.itemsize])
            if connection.pictures and sender == 'client':
                connection.fds.extend(os.dup(fd) for fd in fds)
            if flags & socket.MSG_CTRUNC:
                connection.recorder.write({'client': connection.number, 'sender': sender,
                                           'error': 'more file descriptors than the proxy can take at once'})
            # Decoded before it goes on: the other side answers only what it has
            # seen, so an id deleted and made anew is read in the order it happened.
            held += data
            passed = 0  # how much of data has gone on

            def pass_on(end):
                nonlocal passed, fds
                part = data[passed:end]
                if part:
                    sent = target.sendmsg([part], [(socket.SOL_SOCKET, socket.SCM_RIGHTS, fds)] if fds else [])
                    if sent < len(part):
                        target.sendall(part[sent:])
                    for fd in fds:
                        os.close(fd)
                    fds = array.array('i')
                passed = max(passed, end)

            while readable and len(held) >= 8:
                size = struct.unpack_from('=I', held, 4)[0] >> 16
                if size < 8 or size % 4:
                    connection.recorder.write({'client': connection.number, 'sender': sender,
                                               'error': f'a message of {size} bytes'})
                    readable, held = False, b''
                    break
                if len(held) < size:
                    break
                begins = len(data) - len(held)  # where in data the message begins: before it, an earlier read

                def before_hold():
                    pass_on(max(0, begins))
                    return connection.wait_for_release()
                connection.decode(sender, held[:size], before_hold)
                held = held[size:]
            pass_on(len(data))
    except OSError:
        pass  # either side went away
    finally:
        for side in (source, target):
            try:
                side.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def serve(client, compositor_path, recorder, interfaces, pictures, hold):
    connection = Connection(recorder, interfaces, pictures, hold)
    compositor = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        compositor.connect(compositor_path)
    except OSError as error:
        recorder.write({'client': connection.number, 'error': f'cannot reach the compositor: {error}'})
        client.close()
        return
    ways = [threading.Thread(target=forward, args=(connection, 'client', client, compositor), daemon=True),
            threading.Thread(target=forward, args=(connection, 'compositor', compositor, client), daemon=True)]
    for way in ways:
        way.start()
    for way in ways:
        way.join()
    client.close()
    compositor.close()


def main():
    arguments = sys.argv[1:]
    pictures = hold = None
    if arguments[:1] == ['--pictures'] and len(arguments) >= 5:
        pictures, arguments = arguments[1], arguments[2:]
    if arguments[:1] == ['--hold'] and len(arguments) >= 6 and arguments[1].isdigit():
        hold, arguments = (int(arguments[1]), arguments[2]), arguments[3:]
    if len(arguments) != 3:
        sys.exit(__doc__)
    listen_path, compositor_path, record_path = arguments
    interfaces = protocols(PROTOCOL_FOLDERS)
    if 'wl_display' not in interfaces:
        sys.exit(f'wayland_record.py: no wayland.xml under {PROTOCOL_FOLDERS[0]} (Debian: libwayland-dev)')
    recorder = Recorder(record_path)
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    # Bound and listening under another name first: a client finds the socket
    # only once it takes connections.
    listener.bind(listen_path + '.new')
    listener.listen(16)
    os.rename(listen_path + '.new', listen_path)
    while True:
        client, _ = listener.accept()
        threading.Thread(target=serve, args=(client, compositor_path, recorder, interfaces, pictures, hold), daemon=True).start()


if __name__ == '__main__':
    main()
