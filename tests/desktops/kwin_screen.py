#!/usr/bin/python3
"""Writes what KWin shows on its whole workspace, through its ScreenShot2
D-Bus API on the session bus that DBUS_SESSION_BUS_ADDRESS names, as an
8-bit binary PPM:  kwin_screen.py OUT.ppm

KWin writes the picture's raw pixels into a pipe, as a Qt image of 32-bit
words (blue, green, red, alpha in memory), and answers with its size."""
import os
import sys
import threading

import dbus

QT_32_BIT_FORMATS = {4, 5, 6}  # QImage::Format_RGB32, _ARGB32, _ARGB32_Premultiplied

out_path = sys.argv[1]
read_end, write_end = os.pipe()
chunks = []


def drain():
    with os.fdopen(read_end, "rb") as pipe:
        while True:
            chunk = pipe.read(1 << 20)
            if not chunk:
                return
            chunks.append(chunk)


reader = threading.Thread(target=drain)
reader.start()
bus = dbus.SessionBus()
shot = dbus.Interface(bus.get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2"), "org.kde.KWin.ScreenShot2")
try:
    info = shot.CaptureWorkspace(dbus.Dictionary({"native-resolution": True}, signature="sv"),
                                 dbus.types.UnixFd(write_end))
finally:
    os.close(write_end)
reader.join()
data = b"".join(chunks)
width, height, stride = int(info["width"]), int(info["height"]), int(info["stride"])
if int(info["format"]) not in QT_32_BIT_FORMATS or len(data) < stride * height:
    sys.exit("kwin_screen: KWin sent %d bytes of format %d for %d x %d" % (len(data), int(info["format"]), width, height))
rgb = bytearray(width * height * 3)
for y in range(height):
    row = data[y * stride:y * stride + width * 4]
    rgb[y * width * 3:(y + 1) * width * 3:3] = row[2::4]
    rgb[y * width * 3 + 1:(y + 1) * width * 3:3] = row[1::4]
    rgb[y * width * 3 + 2:(y + 1) * width * 3:3] = row[0::4]
with open(out_path + ".part", "wb") as out:
    out.write(b"P6\n%d %d\n255\n" % (width, height))
    out.write(rgb)
os.replace(out_path + ".part", out_path)
