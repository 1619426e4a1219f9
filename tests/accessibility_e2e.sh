#!/usr/bin/env bash
# The program as a keyboard and screen-reader user meets it: under a window
# manager (icewm on Xvfb) with the accessibility bus, a real AT-SPI client
# reads the main window's controls with their roles and names, toggles a box
# through the action interface and moves a slider through the value
# interface (each reaching the mouse), Tab moves the focus, Space on a
# focused box reaches the mouse, and neither Enter nor Escape closes the
# window. Run inside dbus-run-session and xvfb-run with a 1920x1080 screen.
set -u
program=${TAVRIN:?set TAVRIN to the tavrin binary}
client="/usr/bin/python3 $(dirname "$0")/accessibility/atspi_client.py"
source "$(dirname "$0")/harness.sh"
desktop_scratch
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

icewm >/dev/null 2>&1 &
check "the window manager runs" wait_for 5 sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
"${ATSPI_BUS_LAUNCHER:-/usr/libexec/at-spi-bus-launcher}" --launch-immediately >/dev/null 2>&1 &
check "the accessibility bus runs" wait_for 5 sh -c "dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null"

trace="$work/trace"
TAVRIN_TRACE="$trace" "$program" --virtual-mouse >/dev/null 2>"$work/err" &
check "the main window appears" wait_for 10 sh -c "xdotool search --onlyvisible --name '^Tavrin\$' >/dev/null"
wid=$(xdotool search --onlyvisible --name '^Tavrin$' | head -1)
sleep 1
xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
count() { grep -c " > 0C 01 $1 " "$trace"; }
# The progress box of a change has gone and the main window has the keyboard
# again (keys go to the box while it shows).
settled() {
    wait_for 5 sh -c "! xdotool search --onlyvisible --name '^Applying' >/dev/null"
    xdotool windowactivate --sync "$wid" 2>/dev/null
    sleep 0.3
}

$client tree >"$ARTIFACTS/atspi-tree.txt" 2>&1
check "the screen reader finds the main window (a frame: not a dialog whose texts it reads out)" grep -q '^frame "Tavrin"' "$ARTIFACTS/atspi-tree.txt"
version=$("$program" --version | awk '{ print $NF }')
check "the version label reads the program's own version ($version)" grep -qF "\"Version:$version\"" "$ARTIFACTS/atspi-tree.txt"
for line in 'combo box "Button 1: Left Click"' 'page tab "DPI Settings"' 'slider "Speed"' 'dial "Minutes before the mouse sleeps"' \
    'progress bar "Battery level"' 'radio button "400"' 'check box "Use DPI level 1"' 'push button "Close"' \
    'check box "Wake up on motion"'; do
    check "it lists $line" grep -qF "$line" "$ARTIFACTS/atspi-tree.txt"
done
check "every focusable control shown has a name" $client check-names

before=$(count 0C)
check "the wake-up box toggled through the action interface" $client action "Wake up on motion" Toggle
check "reaches the mouse" wait_for 3 sh -c "test \$(grep -c ' > 0C 01 0C ' '$trace') -gt $before"
check "the speed slider moved through the value interface (1..3, as the window shows it)" $client set-value Speed 3
check "reaches the mouse" wait_for 3 grep -q ' > 0C 01 08 ' "$trace"

settled
first=$($client focused)
check "a control has the focus at start" test -n "$first"
xdotool key --window "$wid" Tab
sleep 0.3
second=$($client focused)
check "Tab moves the focus ($first -> $second)" test "$first" != "$second"
# Button 2's function menu by the keyboard: Space opens it on its current
# function, Down goes to Middle Click, Enter chooses it.
check "the focus is on button 2's function" sh -c "echo '$second' | grep -q '^combo box \"Button 2: Right Click\"'"
before=$(count 04)
xdotool key --window "$wid" space
sleep 0.5
screenshot accessibility-menu
xdotool key --window "$wid" Down Return
check "a function chosen in the menu with the keys reaches the mouse" \
    wait_for 3 sh -c "test \$(grep -c ' > 0C 01 04 ' '$trace') -gt $before"
check "and the combo shows it" wait_for 3 sh -c "$client focused | grep -q '^combo box \"Button 2: Middle Click\"'"
# Tab on to the wake-up box (at most once round the window), then Space.
settled
found=0
for _ in $(seq 1 90); do
    if $client focused | grep -q '^check box "Wake up on motion"'; then found=1; break; fi
    xdotool key --window "$wid" Tab
    sleep 0.1
done
check "Tab reaches the wake-up box" test "$found" = 1
screenshot accessibility-focus-ring
before=$(count 0C)
xdotool key --window "$wid" space
check "Space on the focused box reaches the mouse" wait_for 3 sh -c "test \$(grep -c ' > 0C 01 0C ' '$trace') -gt $before"
xdotool key --window "$wid" Escape Return
sleep 0.5
check "neither Escape nor Enter closes the main window" sh -c "xdotool search --onlyvisible --name '^Tavrin\$' >/dev/null"

# The Performance section's box, a setting of the program (tavrin.ini), by
# the action interface: the header opens the section, the box toggles.
ini="$XDG_CONFIG_HOME/TavrinData20240528B/config/tavrin.ini"
check "the Performance header opens through the action interface" $client action "Performance" Press
check "its box is a check box named by its text" \
    wait_for 3 sh -c "$client tree | grep -qF 'check box \"Resend on re-plug and wake-up\"'"
check "the box toggled through the action interface" $client action "Resend on re-plug and wake-up" Toggle
check "tavrin.ini holds the choice" wait_for 3 sh -c "iconv -f UTF-16 -t UTF-8 '$ini' | grep -qx ResyncMouse=0"
screenshot accessibility-performance

echo "accessibility: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
