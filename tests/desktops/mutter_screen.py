#!/usr/bin/python3
"""Casts mutter's whole screen through its ScreenCast D-Bus API, on the
session bus that DBUS_SESSION_BUS_ADDRESS names, to a PipeWire stream. A
cast lives as long as the connection that made it, so this stays up until its
standard input ends; it prints "node ID", the stream's PipeWire node, once
mutter has it (from mutter's PipeWireStreamAdded signal, which the session
bus's monitor reports, as this program runs no main loop of its own)."""
import subprocess
import sys

import dbus

bus = dbus.SessionBus()
monitor = subprocess.Popen(["dbus-monitor", "--session", "type='signal',member='PipeWireStreamAdded'"],
                           stdout=subprocess.PIPE, text=True)
# The monitor watches once the bus has taken its name back from it.
for line in monitor.stdout:
    if "member=NameLost" in line:
        break
cast = bus.get_object("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast")
path = cast.CreateSession(dbus.Dictionary({}, signature="sv"), dbus_interface="org.gnome.Mutter.ScreenCast")
session = dbus.Interface(bus.get_object("org.gnome.Mutter.ScreenCast", path), "org.gnome.Mutter.ScreenCast.Session")
session.RecordMonitor("", dbus.Dictionary({}, signature="sv"))
session.Start()
seen_signal = False
for line in monitor.stdout:
    if "member=PipeWireStreamAdded" in line:
        seen_signal = True
    elif seen_signal and line.strip().startswith("uint32"):
        print("node " + line.split()[1], flush=True)
        break
monitor.terminate()
monitor.wait()
sys.stdin.read()
