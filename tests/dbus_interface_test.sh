#!/usr/bin/env bash
# The program's interface for scripts and panels on a session bus of the
# test's own, as a user meets it with busctl and gdbus: the properties, a
# PropertiesChanged signal on the mouse's own DPI change and on a battery
# change (at the program's next poll), the cable going, SwitchProfile (taken,
# and refused with the reason), ShowWindow, and the README's waybar line.
# The program runs on the virtual mouse on Xvfb (run inside xvfb-run).
set -u
program=${TAVRIN:?set TAVRIN to the tavrin binary}
ctl=${TAVRINCTL:?set TAVRINCTL to the tavrinctl binary}
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${TAVRIN_DBUS_TEST_BUS:-}" ]; then
    exec env TAVRIN_DBUS_TEST_BUS=1 dbus-run-session -- bash "$0" "$@"
fi
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/harness.sh"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
ARTIFACTS=${ARTIFACTS:-$work/artifacts}
mkdir -p "$ARTIFACTS"

object=(example.tavrin.Tavrin /example/tavrin/Tavrin example.tavrin.Tavrin)
prop() { busctl --user get-property "${object[@]}" "$1" 2>&1; }
prop_is() { test "$(prop "$1")" = "$2"; }

# Profile 2 shown in the list, named Games (a profile file imported into it).
"$ctl" profile export 2 "$work/p2.psf" &&
    iconv -f UTF-16 -t UTF-8 "$work/p2.psf" | sed 's/^ProfileName=.*/ProfileName=Games/' |
    iconv -f UTF-8 -t UTF-16 >"$work/p2-named.psf" && "$ctl" profile import 2 "$work/p2-named.psf" 2>/dev/null ||
    echo "FAIL: profile 2 could not be prepared"
"$ctl" settings resync off >/dev/null # the trace below is the user's clicks only

fifo="$work/control"
TAVRIN_TRACE="$work/trace" "$program" --virtual-mouse=link=both --virtual-mouse-control="$fifo" 2>"$work/err" &
pid=$!
check "the program takes its name on the session bus" wait_for 10 busctl --user status example.tavrin.Tavrin
check "CurrentProfile: number and name" wait_for 5 prop_is CurrentProfile '(is) 1 "Profile 1"'
check "Battery once the mouse has answered: 80 %, not charging" wait_for 5 prop_is Battery '(ib) 80 false'
check "Connected: the cable (beside the receiver)" prop_is Connected 's "cable"'
check "Dpi: the level and its DPI" sh -c "prop() { busctl --user get-property ${object[*]} \"\$1\"; }; prop Dpi | grep -Eq '^\(ii\) [1-8] [0-9]+\$'"
busctl --user introspect "${object[@]}" >"$work/introspect" 2>&1
check "introspection lists the four properties and two methods" \
    sh -c "grep -c -E '^\.(CurrentProfile|Battery|Connected|Dpi|SwitchProfile|ShowWindow) ' '$work/introspect' | grep -qx 6"

gdbus monitor --session --dest example.tavrin.Tavrin --object-path /example/tavrin/Tavrin >"$work/monitor" 2>&1 &
sleep 1
echo "dpi 3 4" >"$fifo"
check "the mouse's own DPI change is signalled (Dpi, level 3)" \
    wait_for 5 grep -Eq "PropertiesChanged \('example.tavrin.Tavrin', \{'Dpi': <\(3, [0-9]+\)>\}" "$work/monitor"
check "and Dpi reads the new level" sh -c "busctl --user get-property ${object[*]} Dpi | grep -q '^(ii) 3 '"
echo "battery 50 1" >"$fifo"
# The program asks the mouse every 21 s.
check "a battery change is signalled at the next poll (50 %, charging)" \
    wait_for 30 grep -q "'Battery': <(50, true)>" "$work/monitor"
echo "unplug wired" >"$fifo"
check "the cable going is signalled (the receiver now)" wait_for 5 grep -q "'Connected': <'receiver'>" "$work/monitor"

busctl --user call "${object[@]}" SwitchProfile i 2 >"$work/call" 2>&1
check "SwitchProfile 2 is taken" test $? = 0
check "CurrentProfile follows" wait_for 5 prop_is CurrentProfile '(is) 2 "Games"'
check "and is signalled" grep -q "'CurrentProfile': <(2, 'Games')>" "$work/monitor"
check "tavrinctl sees the switch" sh -c "'$ctl' profile list | grep -q '^\* *2\|^2 .*\*\|\*.*Games'"
busctl --user call "${object[@]}" SwitchProfile i 4 >"$work/call" 2>&1
check "SwitchProfile of a hidden profile is refused" test $? != 0
check "with the reason" grep -q "profile 4 is hidden" "$work/call"
check "and nothing switched" prop_is CurrentProfile '(is) 2 "Games"'
check "a property cannot be set" sh -c "! busctl --user set-property ${object[*]} Connected s none 2>/dev/null"

# ShowWindow brings a minimised window back.
wid=$(xdotool search --onlyvisible --name '^Tavrin$' | head -1)
xdotool windowminimize "$wid" 2>/dev/null
wait_for 3 sh -c "! xdotool search --onlyvisible --name '^Tavrin\$' >/dev/null"
busctl --user call "${object[@]}" ShowWindow
check "ShowWindow brings the window up" wait_for 5 sh -c "xdotool search --onlyvisible --name '^Tavrin\$' >/dev/null"

# The README's waybar and polybar line, as pasted.
line=$(sed -n '/^    \[module\/mouse\]/,/^$/p' "$(dirname "$0")/../README.md" | sed -n 's/^    exec = //p')
check "the README's panel line prints the battery" test "$(bash -c "$line")" = "50% charging"

kill "$pid"
wait "$pid" 2>/dev/null
check "the name goes with the program" wait_for 5 sh -c "! busctl --user status example.tavrin.Tavrin >/dev/null 2>&1"

echo "dbus interface: $passed checks passed, $failures failed"
test "$failures" = 0
