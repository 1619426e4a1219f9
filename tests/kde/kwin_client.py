#!/usr/bin/python3
"""What a test needs of KWin (KDE Plasma on Wayland): its window list,
screenshots and window activation, through KWin's own interfaces: a KWin
script (loaded over D-Bus, as the program loads its own) reports the
windows back to this client on the session bus, and KWin's ScreenShot2
interface paints the screen into a pipe.

  kwin_client.py windows            one JSON object a line per window
  kwin_client.py activate CLASS     gives the focus to the window of that resource class
  kwin_client.py close CLASS        closes the window of that resource class, as its close button does
  kwin_client.py screenshot FILE    the screen as a PNG
"""
import json
import os
import sys
import tempfile

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

OUR_NAME = "org.tavrin.KWinTest"
OUR_PATH = "/Report"
OUR_XML = """<node><interface name="org.tavrin.KWinTest">
  <method name="Report"><arg name="text" type="s" direction="in"/></method>
</interface></node>"""

# Every window KWin manages, with what a test looks at.
WINDOWS_SCRIPT = """
var out = [];
var list = workspace.clientList();
for (var i = 0; i < list.length; i++) {
    var c = list[i];
    var g = c.frameGeometry;
    out.push({caption: String(c.caption), resourceClass: String(c.resourceClass),
              resourceName: String(c.resourceName), x: g.x, y: g.y, width: g.width, height: g.height,
              active: c === workspace.activeClient, dock: !!c.dock, minimized: !!c.minimized,
              normal: !!c.normalWindow, skipTaskbar: !!c.skipTaskbar, onScreenDisplay: !!c.onScreenDisplay,
              notification: !!c.notification, popup: !!c.popupWindow});
}
var area = workspace.clientArea(KWin.MaximizeArea, workspace.activeScreen, workspace.currentDesktop);
out.push({workArea: {x: area.x, y: area.y, width: area.width, height: area.height}});
callDBus("%(name)s", "%(path)s", "%(name)s", "Report", JSON.stringify(out));
"""

ACTION_SCRIPT = """
var list = workspace.clientList();
var done = "none";
for (var i = 0; i < list.length; i++) {
    var c = list[i];
    if (String(c.resourceClass) == %(cls)s && c.normalWindow) {
        if (%(close)s) c.closeWindow(); else workspace.activeClient = c;
        done = "done";
        break;
    }
}
callDBus("%(name)s", "%(path)s", "%(name)s", "Report", done);
"""


def kwin(bus, path, iface, method, args, reply=None):
    return bus.call_sync("org.kde.KWin", path, iface, method, args,
                         GLib.VariantType(reply) if reply else None, Gio.DBusCallFlags.NONE, 10000, None)


def run_script(bus, text):
    """Loads and runs a KWin script (its text complete) that calls Report once; returns what it reported."""
    result = []
    loop = GLib.MainLoop()

    def on_call(connection, sender, path, iface, method, params, invocation):
        result.append(params.unpack()[0])
        invocation.return_value(None)
        loop.quit()

    node = Gio.DBusNodeInfo.new_for_xml(OUR_XML)
    registration = bus.register_object(OUR_PATH, node.interfaces[0], on_call, None, None)
    with tempfile.NamedTemporaryFile("w", suffix=".js", delete=False) as script:
        script.write(text)
    os.chmod(script.name, 0o644)
    name = "tavrin-test-%d" % os.getpid()
    try:
        number = kwin(bus, "/Scripting", "org.kde.kwin.Scripting", "loadScript",
                      GLib.Variant("(ss)", (script.name, name)), "(i)").unpack()[0]
        if number < 0:
            raise SystemExit("kwin_client: KWin refused the script")
        for path in ("/Scripting/Script%d" % number, "/%d" % number):
            try:
                kwin(bus, path, "org.kde.kwin.Script", "run", None)
                break
            except GLib.Error:
                continue
        GLib.timeout_add_seconds(10, loop.quit)
        loop.run()
    finally:
        try:
            kwin(bus, "/Scripting", "org.kde.kwin.Scripting", "unloadScript", GLib.Variant("(s)", (name,)), "(b)")
        except GLib.Error:
            pass
        bus.unregister_object(registration)
        os.unlink(script.name)
    if not result:
        raise SystemExit("kwin_client: the script did not report")
    return result[0]


def screenshot(bus, file_name):
    import threading
    gi.require_version("GdkPixbuf", "2.0")
    from gi.repository import GdkPixbuf  # noqa: E402 (only for this verb)
    read_end, write_end = os.pipe()
    fds = Gio.UnixFDList.new()
    index = fds.append(write_end)
    os.close(write_end)
    # KWin writes the pixels while the call is open: they are read meanwhile.
    chunks = []

    def read_all():
        while True:
            chunk = os.read(read_end, 1 << 20)
            if not chunk:
                break
            chunks.append(chunk)
    reader = threading.Thread(target=read_all)
    reader.start()
    reply, _ = bus.call_with_unix_fd_list_sync(
        "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureActiveScreen",
        GLib.Variant("(a{sv}h)", ({"native-resolution": GLib.Variant("b", True)}, index)),
        GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, 10000, fds, None)
    for fd in fds.steal_fds():  # our copy of the write end: the reader sees the end once KWin closes its own
        os.close(fd)
    reader.join(10)
    os.close(read_end)
    data = b"".join(chunks)
    info = reply.unpack()[0]
    width, height, stride = info["width"], info["height"], info["stride"]
    # QImage::Format_ARGB32 or RGB32 in memory: B, G, R, A.
    rgba = bytearray(width * height * 4)
    for y in range(height):
        row = data[y * stride:y * stride + width * 4]
        rgba[y * width * 4:(y + 1) * width * 4] = row
    rgba[0::4], rgba[2::4] = rgba[2::4], rgba[0::4]
    rgba[3::4] = b"\xff" * (width * height)
    pixbuf = GdkPixbuf.Pixbuf.new_from_bytes(GLib.Bytes.new(bytes(rgba)), GdkPixbuf.Colorspace.RGB, True, 8,
                                             width, height, width * 4)
    pixbuf.savev(file_name, "png", [], [])


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    owner = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                          GLib.Variant("(su)", (OUR_NAME, 4)), GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE,
                          5000, None).unpack()[0]
    if owner not in (1, 4):
        raise SystemExit("kwin_client: cannot own " + OUR_NAME)
    verb = sys.argv[1] if len(sys.argv) > 1 else ""
    if verb == "windows":
        for window in json.loads(run_script(bus, WINDOWS_SCRIPT % {"name": OUR_NAME, "path": OUR_PATH})):
            print(json.dumps(window))
    elif verb in ("activate", "close") and len(sys.argv) == 3:
        text = ACTION_SCRIPT % {"cls": json.dumps(sys.argv[2]), "close": "true" if verb == "close" else "false",
                                "name": OUR_NAME, "path": OUR_PATH}
        if run_script(bus, text) != "done":
            raise SystemExit("kwin_client: no window of class " + sys.argv[2])
    elif verb == "screenshot" and len(sys.argv) == 3:
        screenshot(bus, sys.argv[2])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main()
