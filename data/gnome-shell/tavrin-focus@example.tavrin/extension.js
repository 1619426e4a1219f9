// Tells Tavrin which window has the focus: GNOME Shell offers other programs
// no way to learn it on Wayland. While Tavrin is on the session bus, each
// change of the focused window is sent to it as the window's class names
// (WM_CLASS instance and class, or the Wayland app id); no window sends "".
/* exported init */
const { Gio, GLib } = imports.gi;

const BusName = 'example.tavrin.Tavrin';
const ObjectPath = '/FocusWatch';
const InterfaceName = 'example.tavrin.Tavrin.FocusWatch';

class FocusReporter {
    enable() {
        this._present = false;
        this._watch = Gio.bus_watch_name(Gio.BusType.SESSION, BusName, Gio.BusNameWatcherFlags.NONE,
            () => {
                this._present = true;
                this._report();
            },
            () => {
                this._present = false;
            });
        this._focus = global.display.connect('notify::focus-window', () => this._report());
    }

    disable() {
        global.display.disconnect(this._focus);
        Gio.bus_unwatch_name(this._watch);
        this._focus = 0;
        this._watch = 0;
    }

    _report() {
        if (!this._present)
            return;
        const window = global.display.focus_window;
        const instance = window ? window.get_wm_class_instance() || '' : '';
        const klass = window ? window.get_wm_class() || window.get_gtk_application_id() || '' : '';
        Gio.DBus.session.call(BusName, ObjectPath, InterfaceName, 'Activated',
            new GLib.Variant('(ss)', [instance, klass]), null, Gio.DBusCallFlags.NO_AUTO_START, 2000, null,
            (connection, result) => {
                try {
                    connection.call_finish(result);
                } catch (e) {
                    // Tavrin went away between the change and the call: nothing to tell.
                }
            });
    }
}

function init() {
    return new FocusReporter();
}
