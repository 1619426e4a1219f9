// Another program's window for the window-rule checks: a GTK window titled
// "Other" whose app id (Wayland) and WM_CLASS (X11) are tavrin-other.
imports.gi.versions.Gtk = '3.0';
const { Gtk, GLib } = imports.gi;
GLib.set_prgname('tavrin-other');
Gtk.init(null);
const window = new Gtk.Window({ title: 'Other', default_width: 400, default_height: 300 });
window.connect('destroy', () => Gtk.main_quit());
window.show_all();
Gtk.main();
