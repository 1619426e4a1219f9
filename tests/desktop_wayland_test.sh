#!/usr/bin/env bash
# The real program under a Wayland compositor (headless sway with Qt's
# wayland platform, a bar with a tray, a session bus), as a desktop user meets
# it: the main window floats at its fixed size with the app id tavrin and lies
# on the output at every scale; the tray icon is a StatusNotifierItem of the
# bar's tray; popups are no windows of the compositor's tree and a sub-menu
# choice reaches the mouse; a shortcut typed with a virtual keyboard (wtype)
# in the shortcut editor reaches the mouse; a click on the background leaves
# the window in place; the on-screen display is a layer-shell overlay in the
# bottom-right corner that is no window of the tree, takes no focus, and goes
# again; Tab draws the keyboard focus ring. sway refuses to run as root: when the test runs as root it makes an
# unprivileged user for the compositor and the program.
set -u
program=${TAVRIN:?set TAVRIN to the tavrin binary}
pointer_tool=${POINTER:?set POINTER to the virtual-pointer tool}
ctl=${TAVRINCTL:?set TAVRINCTL to the tavrinctl binary}
app_window=${APP_WINDOW:?set APP_WINDOW to the plain window tool}
source "$(dirname "$0")/harness.sh"
user=$(id -un)
if [ "$(id -u)" = 0 ]; then
    user=tavrin-desktop-test
    id "$user" >/dev/null 2>&1 || useradd --system --create-home --shell /bin/bash "$user" || exit 1
fi
as_user() { if [ "$(id -un)" = "$user" ]; then "$@"; else runuser -u "$user" -- "$@"; fi; }
work=$(mktemp -d)
chmod 755 "$work"
runtime="$work/runtime"
home="$work/home"
mkdir -p "$runtime" "$home"
chown "$user" "$runtime" "$home"
chmod 700 "$runtime"
ARTIFACTS=${ARTIFACTS:-$work/artifacts}
mkdir -p "$ARTIFACTS"
cleanup() {
    pkill -u "$user" -f "$program" 2>/dev/null
    [ -n "${holder:-}" ] && kill "$holder" 2>/dev/null
    pkill -u "$user" -x sway 2>/dev/null
    pkill -u "$user" -x dbus-daemon 2>/dev/null
    sleep 0.3
    rm -rf "$work"
}
trap cleanup EXIT
# The program with its skin and language files, where the other user may run it
# (the build tree may lie in a folder only root can enter).
from=$(dirname "$program")
mkdir -p "$work/bin"
cp -r "$program" "$from/skins" "$from/config" "$pointer_tool" "$ctl" "$app_window" "$work/bin/"
pointer_tool="$work/bin/$(basename "$pointer_tool")"
ctl="$work/bin/$(basename "$ctl")"
app_window="$work/bin/$(basename "$app_window")"
program="$work/bin/$(basename "$program")"
chmod -R a+rX "$work/bin"
# A bar with a tray (swaybar is a StatusNotifierItem host), on a session bus.
printf 'output HEADLESS-1 resolution 1920x1080\nbar {\n    position top\n    tray_output *\n}\n' >"$work/sway.config"
chmod 644 "$work/sway.config"

env_of_user=(XDG_RUNTIME_DIR="$runtime" HOME="$home" XDG_CONFIG_HOME="$home/config")
as_user env "${env_of_user[@]}" dbus-run-session -- sh -c "echo \"\$DBUS_SESSION_BUS_ADDRESS\" >'$home/bus';
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 exec sway -c '$work/sway.config'" \
    >"$work/sway.log" 2>&1 &
compositor_up() { ls "$runtime"/sway-ipc.*.sock >/dev/null 2>&1 && ls "$runtime"/wayland-? >/dev/null 2>&1; }
check "the compositor runs as an unprivileged user" wait_for 10 compositor_up
env_of_user+=(DBUS_SESSION_BUS_ADDRESS="$(cat "$home/bus")")
# The bar's tray is up (its StatusNotifierWatcher is on the bus) before the program starts.
watcher_up() {
    as_user env "${env_of_user[@]}" dbus-send --session --print-reply --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner string:org.kde.StatusNotifierWatcher 2>/dev/null |
        grep -q 'boolean true'
}
check "the bar's tray is up" wait_for 10 watcher_up
sock=$(ls "$runtime"/sway-ipc.*.sock 2>/dev/null | head -1)
display=$(basename "$(ls "$runtime"/wayland-? 2>/dev/null | head -1)")
swaymsg_() { as_user env "${env_of_user[@]}" SWAYSOCK="$sock" swaymsg "$@"; }
shot() { as_user env "${env_of_user[@]}" WAYLAND_DISPLAY="$display" grim "$home/shot.png" && cp "$home/shot.png" "$ARTIFACTS/$1.png"; }
pixel() { convert "$ARTIFACTS/$1.png" -crop "1x1+$2+$3" txt:- | grep -o '#[0-9A-F]\{6\}' | head -1; }
# The windows of sway's tree: "type app_id focused x y width height" a line.
windows() {
    swaymsg_ -t get_tree | python3 -c '
import json, sys
def walk(node):
    if node.get("type") in ("con", "floating_con") and node.get("app_id") is not None or node.get("window"):
        r = node["rect"]
        print(node["type"], node.get("app_id"), "focused" if node.get("focused") else "-", r["x"], r["y"], r["width"], r["height"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
has_window() { windows | grep -q tavrin; }
start() { # name [env...]
    local name=$1
    shift
    as_user env "${env_of_user[@]}" WAYLAND_DISPLAY="$display" QT_QPA_PLATFORM=wayland \
        TAVRIN_TRACE="$home/trace" "$@" "$program" --virtual-mouse --virtual-mouse-control="$home/control-$name" >"$work/out-$name" 2>&1 &
    wait_for 10 has_window
}
stop() { pkill -u "$user" -f "$program" 2>/dev/null; sleep 0.5; }

check "the program starts under the compositor" start plain
read -r type app focus x y w h <<<"$(windows | grep tavrin | head -1)"
check "the main window floats (no tiling) at its size, 1127 x 740" test "$type $w $h" = "floating_con 1127 740"
check "its app id is tavrin, as the desktop entry" test "$app" = tavrin
check "it has the focus" test "$focus" = focused
tray_items() {
    as_user env "${env_of_user[@]}" dbus-send --session --print-reply --dest=org.kde.StatusNotifierWatcher \
        /StatusNotifierWatcher org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierWatcher \
        string:RegisteredStatusNotifierItems 2>/dev/null
}
in_tray() { tray_items | grep -q StatusNotifierItem; }
check "the tray icon is a StatusNotifierItem of the bar's tray" wait_for 5 in_tray
shot desktop-wayland-main

# The pointer: a virtual one, fed a command a line through a FIFO kept open.
mkfifo "$home/pointer"
chown "$user" "$home/pointer"
as_user env "${env_of_user[@]}" WAYLAND_DISPLAY="$display" "$pointer_tool" 1920 1080 <"$home/pointer" \
    >"$work/pointer.log" 2>&1 &
sleep 100000 >"$home/pointer" &
holder=$!
point() { echo "$*" >"$home/pointer"; sleep 0.3; }
at_window() { point move $((x + $1)) $((y + $2)); point move $((x + $1 + 2)) $((y + $2)); } # window coordinates
trace="$home/trace"
trace_count() { grep -c "$1" "$trace" 2>/dev/null || echo 0; }

# Button 3's function menu, its Multimedia row hovered, then Mute in the sub-menu.
at_window 163 151
point click
sleep 0.5
at_window 323 373
sleep 0.8
shot desktop-wayland-submenu
check "the menus are no windows of the compositor (popups, no task-bar entries)" test "$(windows | wc -l)" = 1
before=$(trace_count ' > 0C 01 04 ')
at_window 486 484 # the sixth row of the sub-menu: Mute
point click
check "a sub-menu choice reaches the mouse (Mute, 80 E2 00)" \
    wait_for 3 grep -q ' > 0C 01 04 00 .. 01 04 02 80 E2 00 ' "$trace"
# A press outside the menu closes it and chooses nothing.
sleep 1
at_window 163 151
point click
sleep 0.5
before=$(trace_count ' > 0C 01 04 ')
at_window 600 100
point click
sleep 0.8
shot desktop-wayland-closed
check "a press outside the menu chooses nothing" test "$(trace_count ' > 0C 01 04 ')" = "$before"
check "and closes it" test "$(pixel desktop-wayland-closed $((x + 323)) $((y + 373)))" = "$(pixel desktop-wayland-main $((x + 323)) $((y + 373)))"
# A click on the background, then moves with no button held: the window stays.
at_window 400 300
point click
point move 900 700
point move 300 200
read -r type app focus x2 y2 w h <<<"$(windows | grep tavrin | head -1)"
check "a click without a drag leaves the window in place" test "$x2,$y2" = "$x,$y"

# The shortcut editor of button 2, Ctrl+Shift+A typed with a virtual keyboard (wtype).
sleep 1
at_window 163 122
point click
sleep 0.5
at_window 324 322 # "Shortcut Key"
point click
editor() { # x y of the shortcut editor's window
    swaymsg_ -t get_tree | python3 -c '
import json, sys
def walk(node):
    if str(node.get("name", "")).startswith("Shortcut Key"):
        print(node["rect"]["x"], node["rect"]["y"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
editor_open() { test -n "$(editor)"; }
check "the shortcut editor opens over the main window" wait_for 3 editor_open
read -r ex ey <<<"$(editor)"
if [ -n "${ex:-}" ]; then
    check "it floats over the main window" test "$ex" -gt "$x" -a "$ey" -gt "$y"
    as_user env "${env_of_user[@]}" WAYLAND_DISPLAY="$display" wtype -s 500 a
    sleep 0.3
    for box in "157 91" "297 91"; do # Ctrl, Shift
        read -r bx by <<<"$box"
        point move $((ex + bx)) $((ey + by))
        point move $((ex + bx + 1)) $((ey + by))
        point click
    done
    shot desktop-wayland-shortcut-editor
    point move $((ex + 294)) $((ey + 120))
    point move $((ex + 295)) $((ey + 120))
    point click # OK
fi
check "Ctrl+Shift+A typed under the compositor goes to button 2 as 70 03 04" \
    wait_for 3 grep -q ' > 0C 01 04 00 .. 01 04 01 70 03 04 ' "$trace"

# The profile library from a profile's menu (a right-click on its row in the
# profile list): the dialog floats over the main window; its OK closes it.
as_user env "${env_of_user[@]}" "$ctl" profile save Games >/dev/null # a row in the library (it works while the program runs)
sleep 1
at_window 70 710 # the profile list
point click
sleep 0.5
at_window 136 581 # profile 2's row
point rclick
sleep 0.5
shot desktop-wayland-profile-menu
at_window 230 733 # "Profile library..."
point click
library_window() {
    swaymsg_ -t get_tree | python3 -c '
import json, sys
def walk(node):
    if str(node.get("name", "")).startswith("Profile library"):
        print(node["type"], node["rect"]["x"], node["rect"]["y"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
library_open() { test -n "$(library_window)"; }
check "the profile menu's \"Profile library...\" opens the library dialog" wait_for 3 library_open
read -r ltype lx ly <<<"$(library_window)"
if [ -n "${lx:-}" ]; then
    check "it floats over the main window" test "$ltype" = floating_con -a "$lx" -gt "$x" -a "$ly" -gt "$y"
    sleep 0.5
    shot desktop-wayland-profile-library
    point move $((lx + 264)) $((ly + 279))
    point move $((lx + 265)) $((ly + 279))
    point click # OK
fi
library_closed() { ! library_open; }
check "its OK closes it" wait_for 3 library_closed

echo "dpi 3 4" >"$home/control-plain"
sleep 0.6
shot desktop-wayland-osd
check "the display shows in the bottom-right corner" test "$(pixel desktop-wayland-osd 1900 1060)" != "$(pixel desktop-wayland-main 1900 1060)"
check "the display is no window of the compositor (it does not tile)" test "$(windows | wc -l)" = 1
focused() { windows | grep -q 'tavrin focused'; }
check "the main window keeps the focus" focused
sleep 2.5
shot desktop-wayland-osd-gone
check "the display goes again" test "$(pixel desktop-wayland-osd-gone 1900 1060)" = "$(pixel desktop-wayland-main 1900 1060)"

# The keyboard under the compositor: Tab moves the focus and draws its ring
# (the window focused by the compositor first). The headless seat has a
# keyboard only while wtype's virtual keyboard exists: a key typed at once
# reaches the program before its keyboard object does, so wtype waits first.
swaymsg_ '[app_id=tavrin] focus' >/dev/null
sleep 0.5
shot desktop-wayland-before-tab
ring_drawn() {
    as_user env "${env_of_user[@]}" WAYLAND_DISPLAY="$display" wtype -s 500 -k Tab
    sleep 0.5
    shot desktop-wayland-focus
    ! compare -metric AE "$ARTIFACTS/desktop-wayland-before-tab.png" "$ARTIFACTS/desktop-wayland-focus.png" null: 2>/dev/null
}
check "Tab under the compositor draws the focus ring" ring_drawn

# Automatic switching by the focused window: the compositor's foreign
# toplevels tell the activated window's app id; a window of the rule's app id
# switches to its profile once it keeps the focus, our own window counts as
# none, so the profile chosen before comes back.
ctl_() { as_user env "${env_of_user[@]}" "$ctl" "$@"; }
ctl_ auto add --window TavrinEdit --profile 3 >/dev/null
status_is() { test "$(ctl_ --json status | python3 -c "import json, sys; d = json.load(sys.stdin); print(d['profile'], d['auto'])")" = "$1"; }
as_user env "${env_of_user[@]}" WAYLAND_DISPLAY="$display" QT_QPA_PLATFORM=wayland "$app_window" tavrinedit \
    >"$work/out-editor" 2>&1 &
check "a window of the rule's app id switches to its profile (any case)" \
    wait_for 5 status_is 'Profile 3 window|TavrinEdit|3'
swaymsg_ '[app_id=tavrin] focus' >/dev/null
check "our own window focused: the profile chosen before" wait_for 5 status_is 'Profile 1 None'
pkill -u "$user" -f "$app_window" 2>/dev/null
ctl_ auto remove 1 >/dev/null
stop

for scale in 1.25 1.5 2; do
    if start "scale-$scale" QT_SCALE_FACTOR=$scale; then
        read -r type app focus x y w h <<<"$(windows | grep tavrin | head -1)"
        check "at scale $scale the window ($w x $h at $x,$y) floats on the 1920 x 1080 output" \
            test "$type" = floating_con -a "$x" -ge 0 -a "$y" -ge 0 -a $((x + w)) -le 1920 -a $((y + h)) -le 1080
        shot "desktop-wayland-scale-$scale"
    else
        check "the program starts at scale $scale" false
    fi
    stop
done

# A tray that comes after the program (a login that starts the program before
# its panel), and goes again. The bar is taken away; the program starts
# without a tray; the bar comes back (sway starts it again on a reload) and
# the program's icon shows in its tray, and the close hides the window into
# it. The bar goes: the hidden window comes back, and the close ends the
# program, as on a desktop without a tray.
no_watcher() { ! watcher_up; }
no_window() { ! has_window; }
program_runs() { pgrep -u "$user" -f "$program" >/dev/null; }
no_program() { ! program_runs; }
pkill -u "$user" -x swaybar
check "without its bar the desktop has no tray" wait_for 5 no_watcher
check "the program starts before the tray" start late-tray
swaymsg_ reload >/dev/null
check "the bar comes back with its tray" wait_for 10 watcher_up
check "the icon shows in the tray that came after the program" wait_for 10 in_tray
shot desktop-wayland-late-tray
swaymsg_ '[app_id=tavrin] kill' >/dev/null
check "the close hides the window into that tray" wait_for 5 no_window
check "and the program runs on" program_runs
pkill -u "$user" -x swaybar
check "a tray that goes brings the hidden window back" wait_for 10 has_window
swaymsg_ '[app_id=tavrin] kill' >/dev/null
check "without a tray the close ends the program" wait_for 5 no_program
stop

echo "desktop (Wayland, sway): $passed passed, $failures failed"
test "$failures" = 0
