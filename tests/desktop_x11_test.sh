#!/usr/bin/env bash
# The real program under a real X11 window manager (icewm on Xvfb), as a
# desktop user meets it: the main window floats at its fixed size with the
# class tavrin, popups and the on-screen display are never managed windows
# (no task-bar entries) and never take the focus, a sub-menu choice reaches
# the mouse, a click on the background leaves the window in place, and the
# whole window stays on the screen at every scale; a rule of automatic
# switching follows the focused window. Run inside xvfb-run with a 1920x1080
# screen.
set -u
program=${TAVRIN:?set TAVRIN to the tavrin binary}
source "$(dirname "$0")/harness.sh"
desktop_scratch

icewm >/dev/null 2>&1 &
check "the window manager runs" wait_for 5 sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"

main_window() { xdotool search --onlyvisible --name '^Tavrin$' 2>/dev/null | head -1; }
managed() { xprop -root _NET_CLIENT_LIST | grep -qi "$(printf '0x%x' "$1")"; }
override_redirect() { xwininfo -id "$1" | grep -q 'Override Redirect State: yes'; }
# x y width height of a window, in screen pixels.
geometry() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF} END{print x, y, w, h}'; }
# The visible windows of the program that were not there once it had started
# (the main window and the tray icon were): its popups and dialogs.
other_windows() { # pid main-window
    for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        grep -qx "$w" <<<"$started_windows" || echo "$w"
    done
}
start() { # name [env...]
    trace="$work/trace-$1"
    shift
    env "$@" TAVRIN_TRACE="$trace" "$program" --virtual-mouse --virtual-mouse-control="$work/control" \
        >/dev/null 2>"$work/err" &
    pid=$!
    wait_for 10 sh -c "xdotool search --onlyvisible --name '^Tavrin\$' >/dev/null" || return 1
    wid=$(main_window)
    sleep 1
    started_windows=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)
}
stop() { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }

start plain
check "the main window appears under the window manager" test -n "$wid"
hints=$(xprop -id "$wid" WM_NORMAL_HINTS WM_CLASS)
check "its size is fixed at 1127 x 740 (minimum = maximum)" \
    sh -c "echo '$hints' | grep -q 'minimum size: 1127 by 740' && echo '$hints' | grep -q 'maximum size: 1127 by 740'"
check "its class is tavrin, as the desktop entry" sh -c "echo '$hints' | grep -q 'WM_CLASS(STRING) = \"tavrin\", \"tavrin\"'"
check "it is a managed window" managed "$wid"
screenshot desktop-x11-main

# The function menu of button 3, its Multimedia row hovered, the first row of the sub-menu chosen.
xdotool mousemove --window "$wid" 163 151 sleep 0.2 click 1 sleep 0.5
xdotool mousemove --window "$wid" 323 373 sleep 0.8
popups=$(other_windows "$pid" "$wid")
check "the function menu and its sub-menu are open" test "$(echo "$popups" | grep -c .)" -ge 2
screenshot desktop-x11-submenu
for w in $popups; do
    check "a popup is no managed window (no task-bar entry)" sh -c "! xprop -root _NET_CLIENT_LIST | grep -qi $(printf '0x%x' "$w")"
    check "a popup bypasses the window manager" override_redirect "$w"
done
check "the main window keeps the focus while the menus are open" test "$(xdotool getactivewindow)" = "$wid"
before=$(grep -c ' > 0C 01 04 ' "$trace")
xdotool mousemove --window "$wid" 485 374 sleep 0.2 click 1
check "a sub-menu choice reaches the mouse" \
    wait_for 3 sh -c "test \$(grep -c ' > 0C 01 04 ' '$trace') -gt $before"
menus_closed() { test -z "$(other_windows "$pid" "$wid")"; }
check "the menus close after the choice" wait_for 3 menus_closed

# A press outside the menu closes it without choosing anything.
sleep 1
xdotool mousemove --window "$wid" 163 151 sleep 0.2 click 1 sleep 0.5
before=$(grep -c ' > 0C 01 04 ' "$trace")
xdotool mousemove --window "$wid" 600 100 sleep 0.2 click 1 sleep 0.5 # the background above the mouse
check "a press outside the menu closes it" wait_for 2 menus_closed
sleep 0.5
check "and chooses nothing" test "$(grep -c ' > 0C 01 04 ' "$trace")" = "$before"

# A click on the background, then pointer movements with no button held: the window stays.
at=$(geometry "$wid")
xdotool mousemove --window "$wid" 400 300 sleep 0.1 click 1 sleep 0.2
xdotool mousemove_relative 150 80 sleep 0.1 mousemove_relative -- -300 -200 sleep 0.3
check "a click without a drag leaves the window in place" test "$(geometry "$wid")" = "$at"

# The on-screen display: the mouse changes its DPI level.
active=$(xdotool getactivewindow)
echo "dpi 3 4" >"$work/control"
wait_for 3 sh -c "xdotool search --onlyvisible --name '^Tavrin display\$' >/dev/null"
osd=$(xdotool search --onlyvisible --name '^Tavrin display$' | head -1)
check "the on-screen display appears" test -n "$osd"
screenshot desktop-x11-osd
if [ -n "$osd" ]; then
    check "the display is no managed window" sh -c "! xprop -root _NET_CLIENT_LIST | grep -qi $(printf '0x%x' "$osd")"
    check "the display bypasses the window manager (stays above, no task-bar entry)" override_redirect "$osd"
fi
check "the display takes no focus" test "$(xdotool getactivewindow)" = "$active"

# Automatic switching by the focused window (the root window's active
# window, no polling): a window of the rule's class switches to its profile
# once it keeps the focus; our own window counts as none, so the profile
# chosen before comes back.
ctl=${TAVRINCTL:-$(dirname "$program")/tavrinctl}
"$ctl" auto add --window TavrinEdit --profile 3 2>/dev/null
status_is() { test "$("$ctl" --json status | python3 -c "import json, sys; d = json.load(sys.stdin); print(d['profile'], d['auto'])")" = "$1"; }
xmessage -name tavrinedit -geometry +0+0 "an editor" &
editor=$!
check "a window of the rule's class switches to its profile (class in any case)" \
    wait_for 5 status_is 'Profile 3 window|TavrinEdit|3'
xdotool windowactivate --sync "$wid" 2>/dev/null
check "our own window focused: the profile chosen before" wait_for 5 status_is 'Profile 1 None'
kill "$editor" 2>/dev/null

# The same in the window: "Switch automatically..." in a profile's context
# menu, a window rule typed, its profile chosen from the list, Add; the
# rule is in tavrinctl's list at once and switches as soon as such a window
# has the focus.
"$ctl" auto remove 1 2>/dev/null
xdotool windowactivate --sync "$wid" 2>/dev/null
xdotool mousemove --window "$wid" 88 710 click 1 sleep 0.8 mousemove --window "$wid" 100 549 click 3 sleep 0.8
screenshot desktop-x11-profile-menu
xdotool mousemove --window "$wid" 180 653 click 1
rules_window() { xdotool search --onlyvisible --name '^Switch automatically$' 2>/dev/null | head -1; }
rules_shown() { test -n "$(rules_window)"; }
rules_gone() { ! rules_shown; }
check "the profile menu opens the rules window" wait_for 10 rules_shown
rules=$(rules_window)
if [ -n "$rules" ]; then
    sleep 1 # drawn and taking input (slower under the sanitizers)
    xdotool mousemove --window "$rules" 31 250 click 1 sleep 0.3 mousemove --window "$rules" 194 278 click 1 sleep 0.3
    xdotool type --window "$rules" tavrinview
    xdotool mousemove --window "$rules" 194 306 click 1 sleep 0.8 mousemove --window "$rules" 194 372 click 1 sleep 0.5
    xdotool mousemove --window "$rules" 468 306 click 1 sleep 0.5
    screenshot desktop-x11-rules
    rule_listed() {
        "$ctl" --json auto list | python3 -c 'import json, sys; r = json.load(sys.stdin)["rules"]; sys.exit(not (len(r) == 1 and r[0]["kind"] == "window" and r[0]["match"] == "tavrinview" and r[0]["profile_number"] == 3))'
    }
    check "a rule added in the window is in tavrinctl's list" wait_for 5 rule_listed
    xdotool mousemove --window "$rules" 264 344 click 1 # OK
    check "OK closes the rules window" wait_for 5 rules_gone
    xmessage -name tavrinview -geometry +0+0 "a viewer" &
    viewer=$!
    check "the rule added in the window switches" wait_for 5 status_is 'Profile 3 window|tavrinview|3'
    kill "$viewer" 2>/dev/null
fi
"$ctl" auto remove 1 2>/dev/null
stop

# Two screenshots differ (in any pixel).
differ() { ! compare -metric AE "$ARTIFACTS/$1.png" "$ARTIFACTS/$2.png" null: 2>/dev/null; }

# The whole window on the screen at each scale of the desktop, and the focus
# ring drawn by Tab.
for scale in 1 1.25 1.5 2; do
    if start "scale-$scale" QT_SCALE_FACTOR=$scale; then
        read -r x y w h <<<"$(geometry "$wid")"
        check "at scale $scale the window ($w x $h at $x,$y) lies on the 1920 x 1080 screen" \
            test "$x" -ge 0 -a "$y" -ge 0 -a $((x + w)) -le 1920 -a $((y + h)) -le 1080
        screenshot "desktop-x11-scale-$scale"
        xdotool windowactivate --sync "$wid" 2>/dev/null
        xdotool key --window "$wid" Tab
        sleep 0.3
        screenshot "desktop-x11-scale-$scale-focus"
        check "at scale $scale Tab draws the focus ring" differ "desktop-x11-scale-$scale" "desktop-x11-scale-$scale-focus"
    else
        check "the program starts at scale $scale" false
    fi
    stop
done

echo "desktop (X11, icewm): $passed passed, $failures failed"
test "$failures" = 0
