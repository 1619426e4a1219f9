#!/usr/bin/env bash
# The program under GNOME Shell (headless, Wayland, no GPU) as an
# unprivileged user on a private session bus, as most desktop users meet it:
# stock GNOME has no tray and no overlay for the display. The window must map
# at its size as "tavrin" with the focus, the mouse's own DPI change must come
# as a transient notification without taking the focus, a minimised window
# must come back when the program is started again, and the window's close
# must end the program (there is no tray to come back from). Window rules
# work through our Shell extension, enabled once. With the AppIndicator
# extension (GNOME's tray as Ubuntu ships it) the icon is in the top bar,
# the close hides the window to it and the icon brings it back.
set -u
program=${TAVRIN:?set TAVRIN to the program}
here=$(cd "$(dirname "$0")" && pwd)
for tool in gnome-shell dbus-run-session dbus-monitor gdbus; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import gi' 2>/dev/null || { echo "skipped: python3-gi is not installed"; exit 77; }
work=$(mktemp -d)
chmod 755 "$work"
ARTIFACTS=${ARTIFACTS:-$work/artifacts}
mkdir -p "$ARTIFACTS"
trap 'pkill -u "${user:-nobody-here}" -f "$work" 2>/dev/null; rm -rf "$work"' EXIT

# The program with its skin and language files where the user may run it.
mkdir -p "$work/bin"
cp -r "$program" "$(dirname "$program")/tavrinctl" "$(dirname "$program")/skins" "$(dirname "$program")/config" "$work/bin/"
cp "$here/gnome/shell_client.py" "$here/gnome/other_window.js" "$here/harness.sh" "$work/"
# Our Shell extension, as the package installs it (here in the user's folder).
extension=tavrin-focus@example.tavrin
cp -r "$here/../data/gnome-shell/$extension" "$work/"
chmod -R a+rX "$work"
runtime="$work/runtime"
mkdir -p "$runtime" "$work/home" "$ARTIFACTS"
if [ "$(id -u)" = 0 ]; then
    user=tavrin-gnome-test
    id "$user" >/dev/null 2>&1 || useradd --system --create-home --shell /bin/bash "$user" || exit 1
    chown "$user" "$runtime" "$work/home"
    as_user() { runuser -u "$user" -- "$@"; }
else
    as_user() { "$@"; }
fi
chmod 700 "$runtime"

cat >"$work/session.sh" <<'EOF'
# Runs inside the user's private session bus.
set -u
work=$1
out=$HOME # what the user writes
cd "$work"
source ./harness.sh
shell() { /usr/bin/python3 ./shell_client.py "$@"; }
# As a GNOME session on Wayland tells its programs.
export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland
# Our extension installed and enabled once, as the README tells users.
mkdir -p "$HOME/.local/share/gnome-shell/extensions"
cp -r "$work/tavrin-focus@example.tavrin" "$HOME/.local/share/gnome-shell/extensions/"
gsettings set org.gnome.shell enabled-extensions "['tavrin-focus@example.tavrin']"
# GNOME Shell aborts without a system bus: a private one.
dbus-daemon --session --address="unix:path=$XDG_RUNTIME_DIR/system_bus" --nofork --nopidfile &
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/system_bus"
gnome-shell --headless --wayland --no-x11 --virtual-monitor 1280x800 --wayland-display=tavrin-gnome \
    >"$out/shell.log" 2>&1 &
shell_pid=$!
shell_up() { gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.freedesktop.DBus.Properties.Get org.gnome.Shell ShellVersion >/dev/null 2>&1; }
check "GNOME Shell starts headless" wait_for 30 shell_up
in_overview() { gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive 2>/dev/null | grep -q true; }
# It starts in the overview, once its start-up animation has run: left as
# a user leaves it, with Escape (the first key after a remote session starts
# can be lost, so it is sent until the overview is gone).
wait_for 10 in_overview
for _ in 1 2 3 4 5 6; do in_overview || break; shell keys Escape; sleep 0.5; done
overview_left() { gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive 2>/dev/null | grep -qx '(<false>,)'; }
check "the overview is left" overview_left

# Every notification call on the bus, to see what the display sends.
dbus-monitor --session "type='method_call',interface='org.freedesktop.Notifications',member='Notify'" \
    >"$out/notify.log" 2>&1 &
fifo="$out/mouse"
mkfifo "$fifo"
run_program() {
    WAYLAND_DISPLAY=tavrin-gnome QT_QPA_PLATFORM=wayland XDG_CONFIG_HOME="$out/config" \
        "$work/bin/tavrin" "$@"
}
# Ends the program (a job of run_program is a shell around it).
program_runs() { pgrep -u "$(id -u)" -f "^$work/bin/tavrin " >/dev/null; }
end_program() {
    pkill -u "$(id -u)" -f "^$work/bin/tavrin "
    wait_for 10 eval '! program_runs'
    wait "$program_pid" 2>/dev/null
}
run_program --virtual-mouse --virtual-mouse-control="$fifo" >"$out/program.log" 2>&1 &
program_pid=$!
tavrin_window() { shell windows | grep '"wm-class": "tavrin"' | grep '"title": "Tavrin"'; }
field() { tavrin_window | /usr/bin/python3 -c "import json, sys; print(json.loads(sys.stdin.readline())['$1'])"; }
check "the main window maps" wait_for 20 eval "tavrin_window >/dev/null"
check "as app id tavrin at its size, 1127 x 740" test "$(field wm-class) $(field width) $(field height)" = "tavrin 1127 740"
check "with the focus" wait_for 5 sh -c "test \"\$(/usr/bin/python3 ./shell_client.py windows | grep '\"title\": \"Tavrin\"' | grep -c '\"has-focus\": true')\" = 1"
shell screenshot "$out/main.png"

# The mouse's own DPI change: a notification (GNOME has no overlay for the
# display), marked transient so that GNOME keeps no list of them, and the
# window keeps the focus.
echo "dpi 3 4" >"$fifo"
check "the display comes as a notification" wait_for 5 grep -q 'string "DPI-3"' "$out/notify.log"
check "which is transient" wait_for 2 grep -A1 -q 'string "transient"' "$out/notify.log"
check "the window keeps the focus" sh -c "/usr/bin/python3 ./shell_client.py windows | grep '\"title\": \"Tavrin\"' | grep -q '\"has-focus\": true'"
shell screenshot "$out/display.png"

# Minimised (GNOME shows it only in the overview): a second start brings it back.
shell keys super+h
hidden() { test "$(field is-hidden)" = True; }
check "Super+H minimises the window" wait_for 5 hidden
run_program --virtual-mouse >"$out/second.log" 2>&1
check "a second start ends at once" test $? = 0
shown() { test "$(field is-hidden)" = False; }
check "and brings the minimised window back" wait_for 5 shown
shell screenshot "$out/back.png"

# No tray: the window's close ends the program (saving first).
shell keys alt+F4
ended() { ! kill -0 "$program_pid" 2>/dev/null; }
check "closing the window ends the program where there is no tray" wait_for 10 ended
end_program

# Window rules through our extension: a window of another program that gets
# the focus switches to its rule's profile, and back when it loses it.
ctl() { XDG_CONFIG_HOME="$out/config" "$work/bin/tavrinctl" "$@"; }
extension_runs() { gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.gnome.Shell.Extensions.GetExtensionInfo tavrin-focus@example.tavrin | grep -q "'state': <1.0>"; }
check "the Shell runs our extension" extension_runs
ctl auto add --window tavrin-other --profile 2 >/dev/null 2>"$out/ctl.err"
check "tavrinctl takes a window rule without a note" test ! -s "$out/ctl.err"
check "and says window rules work here" sh -c "XDG_CONFIG_HOME='$out/config' '$work/bin/tavrinctl' --json auto list | grep -q '\"focus\":\"gnome-shell\",\"window_rules_work\":true'"
run_program --virtual-mouse >"$out/rules.log" 2>&1 &
program_pid=$!
check "the program starts again" wait_for 20 eval "tavrin_window >/dev/null"
profile_is() { test "$(ctl --json status 2>/dev/null | /usr/bin/python3 -c 'import json, sys; print(json.load(sys.stdin)["profile"])')" = "$1"; }
check "on profile 1" wait_for 10 profile_is 'Profile 1'
WAYLAND_DISPLAY=tavrin-gnome GDK_BACKEND=wayland gjs ./other_window.js >"$out/other.log" 2>&1 &
other_pid=$!
other_focused() { shell windows | grep '"title": "Other"' | grep -q '"has-focus": true'; }
check "another program's window takes the focus" wait_for 10 other_focused
check "its rule switches the mouse to profile 2" wait_for 10 profile_is 'Profile 2'
shell screenshot "$out/rule.png"
kill "$other_pid"
check "when it goes, back to profile 1" wait_for 10 profile_is 'Profile 1'
end_program

# The tray where GNOME has one: the AppIndicator extension (as on Ubuntu),
# switched on while the Shell runs. The icon is a StatusNotifierItem of its
# watcher, the close hides the window to it, and the icon brings it back.
if [ -d /usr/share/gnome-shell/extensions/ubuntu-appindicators@ubuntu.com ]; then
    gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.gnome.Shell.Extensions.EnableExtension ubuntu-appindicators@ubuntu.com >/dev/null 2>&1
    watcher_up() { gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.NameHasOwner org.kde.StatusNotifierWatcher 2>/dev/null | grep -q true; }
    check "the AppIndicator extension brings a tray" wait_for 10 watcher_up
    run_program --virtual-mouse >"$out/tray.log" 2>&1 &
    program_pid=$!
    check "the program starts with the tray" wait_for 20 eval "tavrin_window >/dev/null"
    tray_items() { gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
        --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems 2>/dev/null; }
    check "its icon is in GNOME's tray" wait_for 10 eval "tray_items | grep -q StatusNotifierItem"
    shell screenshot "$out/tray.png"
    shell keys alt+F4
    gone_to_tray() { ! tavrin_window >/dev/null && kill -0 "$program_pid" 2>/dev/null; }
    check "the close hides the window to the tray, the program runs on" wait_for 10 gone_to_tray
    # An entry is "SERVICE/PATH" (this watcher writes "SERVICE@/PATH").
    item=$(tray_items | grep -o "'[^']*'" | tr -d "'" | head -1)
    service=${item%%/*} path=/${item#*/}
    service=${service%@}
    gdbus call --session --dest "$service" --object-path "$path" \
        --method org.kde.StatusNotifierItem.Activate 0 0 >/dev/null 2>&1
    check "the tray icon brings the window back" wait_for 10 eval "tavrin_window >/dev/null"
    end_program
else
    echo "note: no AppIndicator extension installed: GNOME's tray not tried"
fi
kill %1 %3 2>/dev/null
kill "$shell_pid"
wait 2>/dev/null
echo "gnome: $passed passed, $failures failed"
test "$failures" = 0
EOF
# GNOME on X11: the Shell as the X server's window manager and compositor
# (on Xvfb). The program is an X11 client there: its display is its own
# window, window rules follow X11's active window.
cat >"$work/session_x11.sh" <<'EOF'
set -u
work=$1
out=$HOME
cd "$work"
source ./harness.sh
shell() { /usr/bin/python3 ./shell_client.py "$@"; }
# Stock GNOME: our extension only (no tray).
gsettings set org.gnome.shell enabled-extensions "['tavrin-focus@example.tavrin']"
dbus-daemon --session --address="unix:path=$XDG_RUNTIME_DIR/system_bus_x11" --nofork --nopidfile &
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/system_bus_x11"
display=77
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
export DISPLAY=":$display" XDG_SESSION_TYPE=x11 XDG_CURRENT_DESKTOP=GNOME
wait_for 10 xdpyinfo >/dev/null
gnome-shell --x11 >"$out/shell-x11.log" 2>&1 &
shell_up() { gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.freedesktop.DBus.Properties.Get org.gnome.Shell ShellVersion >/dev/null 2>&1; }
check "GNOME Shell starts on X11" wait_for 30 shell_up
overview_left() { gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive 2>/dev/null | grep -qx '(<false>,)'; }
in_overview() { gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive 2>/dev/null | grep -q true; }
# It starts in the overview once its start-up animation has run: left with Escape.
wait_for 10 in_overview
for _ in 1 2 3 4 5 6; do overview_left && break; xdotool key Escape; sleep 0.5; done
check "the overview is left" overview_left
ctl() { XDG_CONFIG_HOME="$out/config-x11" "$work/bin/tavrinctl" "$@"; }
ctl auto add --window tavrin-other --profile 2 >/dev/null 2>"$out/ctl-x11.err"
check "tavrinctl takes a window rule on GNOME on X11 without a note" test ! -s "$out/ctl-x11.err"
fifo="$out/mouse-x11"
mkfifo "$fifo"
QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$out/config-x11" "$work/bin/tavrin" --virtual-mouse \
    --virtual-mouse-control="$fifo" >"$out/program-x11.log" 2>&1 &
program_pid=$!
tavrin_window() { shell windows | grep '"wm-class": "tavrin"' | grep '"title": "Tavrin"'; }
field() { tavrin_window | /usr/bin/python3 -c "import json, sys; print(json.loads(sys.stdin.readline())['$1'])"; }
check "the main window maps on X11" wait_for 20 eval "tavrin_window >/dev/null"
check "as WM_CLASS tavrin at its size, 1127 x 740" test "$(field wm-class) $(field width) $(field height)" = "tavrin 1127 740"
check "with the focus" wait_for 5 eval 'test "$(field has-focus)" = True'
# The display is the program's own window on X11, in the bottom-right corner.
echo "dpi 3 4" >"$fifo"
osd_shown() { xdotool search --onlyvisible --class tavrin 2>/dev/null | while read -r id; do
    xwininfo -id "$id" | grep -q 'Width: 180' && echo "$id"; done | grep -q .; }
check "the display shows" wait_for 5 osd_shown
check "the main window keeps the focus" eval 'test "$(field has-focus)" = True'
import -window root "$out/x11-display.png" 2>/dev/null
profile_is() { test "$(ctl --json status 2>/dev/null | /usr/bin/python3 -c 'import json, sys; print(json.load(sys.stdin)["profile"])')" = "$1"; }
GDK_BACKEND=x11 gjs ./other_window.js >"$out/other-x11.log" 2>&1 &
other_pid=$!
check "another program's window switches to its rule's profile (X11's active window)" wait_for 10 profile_is 'Profile 2'
kill "$other_pid"
check "when it goes, back to profile 1" wait_for 10 profile_is 'Profile 1'
# The profile library from a profile's menu: a right-click on profile 2's
# row in the profile list, "Profile library...", the dialog over the main
# window (a transient of it), its OK closes it.
ctl profile save Games >/dev/null
wid=$(xdotool search --onlyvisible --name '^Tavrin$' | head -1)
xdotool mousemove --window "$wid" 70 710 sleep 0.2 click 1 sleep 0.6
xdotool mousemove --window "$wid" 136 581 sleep 0.3 click 3 sleep 0.6
xdotool mousemove --window "$wid" 230 733 sleep 0.3 click 1
library_window() { shell windows | grep '"title": "Profile library'; }
check "the profile menu opens the library dialog" wait_for 5 eval "library_window >/dev/null"
sleep 0.5
import -window root "$out/x11-library.png" 2>/dev/null
lid=$(xdotool search --onlyvisible --name '^Profile library' | head -1)
xdotool mousemove --window "$lid" 264 279 sleep 0.2 click 1
check "its OK closes it" wait_for 5 eval "! library_window >/dev/null"
xdotool windowactivate --sync "$wid" 2>/dev/null
xdotool key --clearmodifiers alt+F4
ended() { ! kill -0 "$program_pid" 2>/dev/null; }
check "closing the window ends the program (no tray)" wait_for 10 ended
kill "$program_pid" 2>/dev/null
kill $(jobs -p) 2>/dev/null
wait 2>/dev/null
echo "gnome on X11: $passed passed, $failures failed"
test "$failures" = 0
EOF
run_session() { # SCRIPT
    as_user env -i HOME="$work/home" XDG_RUNTIME_DIR="$runtime" PATH=/usr/bin:/bin LANG=C.UTF-8 \
        ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
        dbus-run-session -- bash "$work/$1" "$work"
}
run_session session.sh
status=$?
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    run_session session_x11.sh || status=1
fi
for shot in main display back rule tray x11-display x11-library; do cp "$work/home/$shot.png" "$ARTIFACTS/gnome-$shot.png" 2>/dev/null; done
cp "$work/home/shell.log" "$ARTIFACTS/gnome-shell.log" 2>/dev/null
cp "$work/home/shell-x11.log" "$ARTIFACTS/gnome-shell-x11.log" 2>/dev/null
[ "$status" = 0 ] || tail -20 "$work/home/shell.log"
exit "$status"
