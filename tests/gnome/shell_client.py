#!/usr/bin/python3
"""What a test needs of a headless GNOME Shell: its window list, screenshots
and keys. The Shell answers the first two only to callers that own one of
its allow-listed names, so this client takes the portal's name first.

  shell_client.py windows              one JSON object a line per window
  shell_client.py screenshot FILE      the screen as a PNG
  shell_client.py keys KEYSYM...       pressed and released in turn (names as
                                       in X: Escape, Tab, super+h for a chord)
"""
import json
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

PORTAL_NAME = "org.freedesktop.impl.portal.desktop.gnome"
KEYSYMS = {"Escape": 0xFF1B, "Tab": 0xFF09, "Return": 0xFF0D, "super": 0xFFEB, "alt": 0xFFE9,
           "F4": 0xFFC1, "space": 0x20, "Down": 0xFF54, "Up": 0xFF52}


def keysym(name):
    if name in KEYSYMS:
        return KEYSYMS[name]
    if len(name) == 1:
        return ord(name)
    raise SystemExit("shell_client: unknown key " + name)


def call(bus, dest, path, iface, method, args, reply_type=None):
    return bus.call_sync(dest, path, iface, method, args,
                         GLib.VariantType(reply_type) if reply_type else None,
                         Gio.DBusCallFlags.NONE, 10000, None)


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    owned = call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                 "RequestName", GLib.Variant("(su)", (PORTAL_NAME, 4)), "(u)").unpack()[0]
    if owned not in (1, 4):
        raise SystemExit("shell_client: cannot own " + PORTAL_NAME)
    verb = sys.argv[1]
    if verb == "windows":
        windows = call(bus, "org.gnome.Shell.Introspect", "/org/gnome/Shell/Introspect",
                       "org.gnome.Shell.Introspect", "GetWindows", None, "(a{ta{sv}})").unpack()[0]
        for wid, props in windows.items():
            props["id"] = wid
            print(json.dumps(props, sort_keys=True))
    elif verb == "screenshot":
        ok, _ = call(bus, "org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                     "org.gnome.Shell.Screenshot", "Screenshot",
                     GLib.Variant("(bbs)", (False, False, sys.argv[2])), "(bs)").unpack()
        if not ok:
            raise SystemExit("shell_client: the screenshot failed")
    elif verb == "keys":
        session = call(bus, "org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                       "org.gnome.Mutter.RemoteDesktop", "CreateSession", None, "(o)").unpack()[0]
        iface = "org.gnome.Mutter.RemoteDesktop.Session"
        call(bus, "org.gnome.Mutter.RemoteDesktop", session, iface, "Start", None)
        time.sleep(0.3)  # the first key after the start can be lost
        for chord in sys.argv[2:]:
            syms = [keysym(k) for k in chord.split("+")]
            for sym in syms:
                call(bus, "org.gnome.Mutter.RemoteDesktop", session, iface, "NotifyKeyboardKeysym",
                     GLib.Variant("(ub)", (sym, True)))
            for sym in reversed(syms):
                call(bus, "org.gnome.Mutter.RemoteDesktop", session, iface, "NotifyKeyboardKeysym",
                     GLib.Variant("(ub)", (sym, False)))
            time.sleep(0.2)
        call(bus, "org.gnome.Mutter.RemoteDesktop", session, iface, "Stop", None)
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
