#!/usr/bin/python3
"""Types into mutter through its RemoteDesktop D-Bus API, on the session bus
that DBUS_SESSION_BUS_ADDRESS names. A remote-desktop session lives as long
as the connection that made it, so this stays up and reads one command a
line from its standard input:

    press KEYSYM | release KEYSYM | tap KEYSYM...   (X keysyms, 0x hex)

and answers each with "ok" on its standard output once mutter took it.
mutter gives its seat a keyboard only at the first key injected, which is
lost: a Shift is typed first, before "ready"."""
import sys

import dbus

SHIFT = 0xFFE1
bus = dbus.SessionBus()
remote = bus.get_object("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop")
path = remote.CreateSession(dbus_interface="org.gnome.Mutter.RemoteDesktop")
session = dbus.Interface(bus.get_object("org.gnome.Mutter.RemoteDesktop", path),
                         "org.gnome.Mutter.RemoteDesktop.Session")
session.Start()


def key(keysym, down):
    session.NotifyKeyboardKeysym(dbus.UInt32(keysym), dbus.Boolean(down))


key(SHIFT, True)
key(SHIFT, False)
print("ready", flush=True)
for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    keysyms = [int(word, 0) for word in words[1:]]
    if words[0] == "press":
        key(keysyms[0], True)
    elif words[0] == "release":
        key(keysyms[0], False)
    elif words[0] == "tap":
        for keysym in keysyms:
            key(keysym, True)
        for keysym in reversed(keysyms):
            key(keysym, False)
    else:
        print("unknown command: " + words[0], file=sys.stderr, flush=True)
        sys.exit(2)
    print("ok", flush=True)
