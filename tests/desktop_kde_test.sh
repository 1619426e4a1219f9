#!/usr/bin/env bash
# The program under KDE Plasma 5 on Wayland, headless and without a GPU:
# KWin (virtual output), the activity manager, kded (the tray's watcher) and
# plasmashell with its panel and tray, on a private session bus. The window
# list, window activation and screenshots come from KWin itself
# (tests/kde/kwin_client.py: a KWin script and KWin's screenshot interface);
# the menus are worked through the accessibility bus. A user must get: the
# main window at its size with app id tavrin and the focus; the icon in
# Plasma's tray; the mouse's display without the focus and clear of the
# panel; a function menu that opens, chooses and closes; profile switching
# by window through KWin's real scripting; the close hiding to the tray and
# the icon bringing the window back. Run inside dbus-run-session.
set -u
program=${TAVRIN:?set TAVRIN to the program}
ctl=${TAVRINCTL:?set TAVRINCTL to tavrinctl}
app_window=${APP_WINDOW:?set APP_WINDOW to tavrin_app_window}
here=$(cd "$(dirname "$0")" && pwd)
kamd=$(ls /usr/lib/*/libexec/kactivitymanagerd 2>/dev/null | head -1)
for tool in kwin_wayland plasmashell kded5 gdbus; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -n "$kamd" ] || { echo "skipped: kactivitymanagerd is not installed"; exit 77; }
/usr/bin/python3 -c 'import gi, pyatspi' 2>/dev/null || { echo "skipped: python3-gi or pyatspi is missing"; exit 77; }
source "$here/harness.sh"
desktop_scratch
export HOME="$work/home"
mkdir -p "$HOME"
kwin() { /usr/bin/python3 "$here/kde/kwin_client.py" "$@"; }
atspi() { /usr/bin/python3 "$here/accessibility/atspi_client.py" "$@"; }

# A plain copy of KWin: the installed one carries a file capability that a
# container may refuse to execute.
cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
export KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1
export XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=wayland KDE_FULL_SESSION=true
"$work/kwin_wayland" --virtual --width 1280 --height 800 --socket tavrin-kde --no-lockscreen \
    --no-global-shortcuts --no-kactivities >"$work/kwin.log" 2>&1 &
kwin_up() { gdbus call --session --dest org.kde.KWin --object-path /KWin --method org.kde.KWin.currentDesktop >/dev/null 2>&1; }
check "KWin starts headless" wait_for 30 kwin_up
export WAYLAND_DISPLAY=tavrin-kde QT_QPA_PLATFORM=wayland
"$kamd" >"$work/kamd.log" 2>&1 &
kded5 >"$work/kded.log" 2>&1 &
plasmashell >"$work/plasma.log" 2>&1 &
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"${ATSPI_BUS_LAUNCHER:-/usr/libexec/at-spi-bus-launcher}" --launch-immediately >/dev/null 2>&1 &

windows() { kwin windows 2>/dev/null; }
field() { /usr/bin/python3 -c "import json, sys
for line in sys.stdin:
    w = json.loads(line)
    if all(str(w.get(k)) == v for k, v in (a.split('=', 1) for a in sys.argv[2:])):
        print(w.get(sys.argv[1])); break" "$@"; }
panel_up() { windows | field y dock=True | grep -q .; }
check "Plasma's panel comes up" wait_for 40 panel_up
watcher_up() { gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner org.kde.StatusNotifierWatcher 2>/dev/null | grep -q true; }
# kded's tray watcher, loaded as a Plasma session loads it.
load_watcher() { gdbus call --session --dest org.kde.kded5 --object-path /kded \
    --method org.kde.kded5.loadModule statusnotifierwatcher 2>/dev/null | grep -q true; }
wait_for 20 load_watcher
check "with its tray" wait_for 20 watcher_up

# A window rule for another program's window, as a user adds it.
"$ctl" auto add --window tavrin-other --profile 2 >/dev/null 2>"$work/ctl.err"
check "tavrinctl takes a window rule on KDE without a note" test ! -s "$work/ctl.err"
fifo="$work/mouse"
mkfifo "$fifo"
trace="$work/trace"
TAVRIN_TRACE="$trace" "$program" --virtual-mouse --virtual-mouse-control="$fifo" >"$work/program.log" 2>&1 &
program_pid=$!
main_window() { windows | field "$1" resourceClass=tavrin normal=True caption=Tavrin; }
check "the main window maps" wait_for 20 eval 'main_window width | grep -q .'
check "at its size, 1127 x 740, with app id tavrin" test "$(main_window width) $(main_window height) $(main_window resourceName)" = "1127 740 tavrin"
check "with the focus" wait_for 5 eval 'main_window active | grep -qx True'
tray_items() { gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems 2>/dev/null; }
check "its icon is in Plasma's tray" wait_for 10 eval 'tray_items | grep -q StatusNotifierItem'
sleep 1
kwin screenshot "$ARTIFACTS/kde-main.png"

# The mouse's own DPI change: the display, above the windows, clear of the
# panel (KWin does not keep the panel free of layer surfaces: the program
# learns the free area from its KWin script), and the focus stays.
echo "dpi 3 4" >"$fifo"
display() { windows | field "$1" resourceClass=tavrin caption= skipTaskbar=True; }
check "the display shows" wait_for 5 eval 'display height | grep -q .'
panel_top=$(windows | field y dock=True)
check "clear of the panel (bottom $(( $(display y) + $(display height) )) <= panel top $panel_top)" \
    test $(( $(display y) + $(display height) )) -le "$panel_top"
check "in the bottom-right corner" test $(( $(display x) + $(display width) )) = 1280
check "the main window keeps the focus" eval 'main_window active | grep -qx True'
kwin screenshot "$ARTIFACTS/kde-display.png"

# Button 2's function menu, opened and chosen through the accessibility bus:
# the menu is a popup of the main window under KWin, and closes after the choice.
before=$(grep -c ' > 0C 01 04 ' "$trace")
atspi action "Button 2: Right Click" ShowMenu
popup() { windows | field "$1" resourceClass=tavrin popup=True; }
check "button 2's menu opens as a popup" wait_for 5 eval 'popup height | grep -q .'
check "  beside its box (inside the main window's span)" \
    test "$(popup x)" -ge "$(main_window x)" -a "$(popup x)" -lt $(( $(main_window x) + 400 ))
kwin screenshot "$ARTIFACTS/kde-menu.png"
atspi menu-row "Middle Click"
check "a row chosen reaches the mouse" wait_for 5 sh -c "test \$(grep -c ' > 0C 01 04 ' '$trace') -gt $before"
check "  and the menu closes" wait_for 5 eval '! popup height | grep -q .'
check "  and the box shows it" wait_for 5 sh -c "/usr/bin/python3 '$here/accessibility/atspi_client.py' tree | grep 'combo box \"Button 2: Middle Click\"' >/dev/null"

# The Performance section's box under KWin, through the accessibility bus:
# the header opens the section, the box toggles and tavrin.ini holds it.
atspi action "Performance" Press
check "the Performance section shows its box" \
    wait_for 5 sh -c "/usr/bin/python3 '$here/accessibility/atspi_client.py' tree | grep -qF 'check box \"Resend on re-plug and wake-up\"'"
kwin screenshot "$ARTIFACTS/kde-performance.png"
atspi action "Resend on re-plug and wake-up" Toggle
check "  toggled, tavrin.ini holds it" wait_for 5 sh -c "\"$ctl\" settings resync | grep -qx off"

# Automatic switching through KWin's real scripting: the program's script
# reports the activated window.
profile_is() { test "$("$ctl" --json status 2>/dev/null | /usr/bin/python3 -c 'import json, sys; print(json.load(sys.stdin)["profile"])')" = "$1"; }
check "on profile 1" wait_for 10 profile_is 'Profile 1'
"$app_window" tavrin-other >"$work/other.log" 2>&1 &
other_pid=$!
other_active() { windows | field active resourceClass=tavrin-other | grep -qx True; }
check "another program's window maps with the focus" wait_for 10 other_active
check "its rule switches the mouse to profile 2" wait_for 10 profile_is 'Profile 2'
kwin screenshot "$ARTIFACTS/kde-rule.png"
check "no progress box over the other program" eval '! windows | field caption resourceClass=tavrin normal=True | grep -q Applying'
kwin activate tavrin
check "our window activated: back to profile 1" wait_for 10 profile_is 'Profile 1'
kill "$other_pid" 2>/dev/null

# The close hides the window to the tray; the icon brings it back.
kwin close tavrin
gone_to_tray() { ! main_window width | grep -q . && kill -0 "$program_pid" 2>/dev/null; }
check "the close hides the window to the tray, the program runs on" wait_for 10 gone_to_tray
# Our entry among the tray's (SERVICE/PATH, or only the service): the one whose
# bus connection is the program's.
for entry in $(tray_items | grep -o "'[^']*'" | tr -d "'"); do
    service=${entry%%/*} path=/StatusNotifierItem
    [ "$entry" = "$service" ] || path=/${entry#*/}
    pid=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.GetConnectionUnixProcessID "$service" 2>/dev/null | grep -o '[0-9]\+' | tail -1)
    [ "$pid" = "$program_pid" ] && gdbus call --session --dest "$service" --object-path "$path" \
        --method org.kde.StatusNotifierItem.Activate 0 0 >/dev/null 2>&1
done
check "the tray icon brings the window back" wait_for 10 eval 'main_window width | grep -q .'

kill "$program_pid" 2>/dev/null
check "the program ends" wait_for 10 eval '! kill -0 $program_pid 2>/dev/null'
echo "kde: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
