#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Morvelle developers
"""The desktop portal's Settings, as a GNOME session's portal serves them:
the values of the GNOME settings it reads (org.gnome.desktop.wm.preferences,
org.gnome.desktop.interface) from GSettings, and org.freedesktop.appearance's
color-scheme made from GNOME's. Headless sessions have no portal, and Qt's
GNOME frame takes its buttons, font and colours from it.

It owns org.freedesktop.portal.Desktop on the session bus and says "ready"
on standard output once it does.

usage: portal_settings.py [--late SECONDS] [--answered FILE]
  --late      every ReadAll is answered that much later, as a busy portal does
  --answered  FILE is made once a ReadAll of the window manager's settings (the
              frame's) has been answered
"""
import os
import sys

from gi.repository import Gio, GLib

INTERFACE = '''<node><interface name="org.freedesktop.portal.Settings">
  <method name="ReadAll"><arg type="as" direction="in"/><arg type="a{sa{sv}}" direction="out"/></method>
  <method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/>
    <arg type="v" direction="out"/></method>
  <method name="ReadOne"><arg type="s" direction="in"/><arg type="s" direction="in"/>
    <arg type="v" direction="out"/></method>
  <signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
  <property name="version" type="u" access="read"/>
</interface></node>'''


def settings():
    namespaces = {}
    for schema in 'org.gnome.desktop.wm.preferences', 'org.gnome.desktop.interface':
        source = Gio.Settings.new(schema)
        namespaces[schema] = {key: source.get_value(key) for key in source.props.settings_schema.list_keys()}
    # The portal's own names: 1 prefers dark, 2 light, 0 neither.
    scheme = Gio.Settings.new('org.gnome.desktop.interface').get_string('color-scheme')
    namespaces['org.freedesktop.appearance'] = {
        'color-scheme': GLib.Variant('u', {'prefer-dark': 1, 'prefer-light': 2}.get(scheme, 0))}
    return namespaces


def matches(namespace, patterns):
    return not patterns or any(namespace == p or (p.endswith('*') and namespace.startswith(p[:-1]))
                               for p in patterns if p)


def arguments():
    late, answered = 0.0, None
    words = sys.argv[1:]
    while words:
        option = words.pop(0)
        if option == '--late' and words:
            late = float(words.pop(0))
        elif option == '--answered' and words:
            answered = words.pop(0)
        else:
            sys.exit(__doc__)
    return late, answered


LATE, ANSWERED = arguments()


def read_all(values, patterns, invocation):
    chosen = {name: keys for name, keys in values.items() if matches(name, patterns)}
    invocation.return_value(GLib.Variant('(a{sa{sv}})', (chosen,)))
    if ANSWERED and 'org.gnome.desktop.wm.preferences' in chosen:
        with open(ANSWERED + '.new', 'w'):
            pass
        os.rename(ANSWERED + '.new', ANSWERED)
    return GLib.SOURCE_REMOVE


def call(connection, sender, path, interface, method, parameters, invocation):
    values = settings()
    if method == 'ReadAll':
        patterns = parameters.unpack()[0]
        if LATE:
            GLib.timeout_add(int(LATE * 1000), read_all, values, patterns, invocation)
        else:
            read_all(values, patterns, invocation)
        return
    namespace, key = parameters.unpack()
    if key not in values.get(namespace, {}):
        invocation.return_dbus_error('org.freedesktop.portal.Error.NotFound', f'{namespace} {key}')
        return
    value = values[namespace][key]
    invocation.return_value(GLib.Variant('(v)', (GLib.Variant('v', value) if method == 'Read' else value,)))


def main():
    connection = Gio.bus_get_sync(Gio.BusType.SESSION)
    connection.register_object('/org/freedesktop/portal/desktop', Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0],
                               call, lambda *_: GLib.Variant('u', 2), None)
    loop = GLib.MainLoop()

    def owned(*_):
        print('ready', flush=True)

    def lost(*_):
        sys.exit('portal_settings.py: org.freedesktop.portal.Desktop is taken on this bus')

    Gio.bus_own_name_on_connection(connection, 'org.freedesktop.portal.Desktop', Gio.BusNameOwnerFlags.NONE,
                                   owned, lost)
    loop.run()


if __name__ == '__main__':
    main()
