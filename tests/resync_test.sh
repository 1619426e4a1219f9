#!/usr/bin/env bash
# The whole current profile goes to the mouse whenever it may hold something
# else: at the program's start, when the cable is plugged in again beside the
# receiver, and after the computer wakes up (logind's PrepareForSleep(false),
# from a stand-in logind on a private system bus). With the setting off
# (tavrinctl settings resync off, handed to the running program) nothing
# goes in any of these. The program runs offscreen on the virtual mouse.
set -u
program=${TAVRIN:?set TAVRIN to the tavrin binary}
ctl=${TAVRINCTL:?set TAVRINCTL to the tavrinctl binary}
fake_logind=${FAKE_LOGIND:?set FAKE_LOGIND to the fake_logind binary}
work=$(mktemp -d)
trap 'exec 3>&- 2>/dev/null; kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/harness.sh"
export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

whole="04 04 04 04 04 05 06 07 08 09 0A 0B 0C" # every button and setting, sorted

# A private system bus with a stand-in logind on it.
dbus-daemon --session --address="unix:path=$work/system_bus" --nofork --nopidfile >/dev/null 2>&1 &
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/system_bus"
wait_for 5 test -S "$work/system_bus" || echo "FAIL: the private system bus did not start"
mkfifo "$work/logind-in"
"$fake_logind" <"$work/logind-in" >"$work/logind-out" 2>&1 &
exec 3>"$work/logind-in"
check "the stand-in logind owns its name" wait_for 5 grep -q ready "$work/logind-out"
logind() { echo "$1" >&3; wait_for 5 grep -q "sent $1" "$work/logind-out"; }

trace="$work/trace"
fifo="$work/control"
start_program() {
    TAVRIN_TRACE="$trace" "$program" --virtual-mouse=link=both --virtual-mouse-control="$fifo" 2>>"$work/err" &
    pid=$!
    wait_for 10 grep -q ' < 0C 01 20 ' "$trace" || echo "FAIL: the program did not ask the mouse"
    sleep 1.5 # the buttons' part of the whole profile takes 60 ms a button
    settle "$trace"
}
replug_cable() {
    echo "unplug wired" >"$fifo"
    sleep 1
    echo "plug wired" >"$fifo"
    sleep 1.5
    settle "$trace"
}

# On (the default).
start_program
got=$(sent_after 0 "$trace")
check "the start puts the whole profile on the mouse (sent [$got])" test "$got" = "$whole"
mark=$(wc -l <"$trace")
replug_cable
got=$(sent_after "$mark" "$trace")
check "the cable plugged in again beside the receiver: the whole profile (sent [$got])" test "$got" = "$whole"
mark=$(wc -l <"$trace")
logind sleep
sleep 1
check "going to sleep sends nothing" test "$(sent_after "$mark" "$trace")" = ""
logind resume
sleep 1.5
settle "$trace"
got=$(sent_after "$mark" "$trace")
check "after the resume: the whole profile (sent [$got])" test "$got" = "$whole"

# Off, through the running program.
"$ctl" settings resync off
check "tavrinctl hands the setting to the program" test $? = 0
check "tavrinctl reads it back" test "$("$ctl" settings resync)" = off
check "tavrin.ini holds it" sh -c "iconv -f UTF-16 -t UTF-8 '$XDG_CONFIG_HOME'/TavrinData*/config/tavrin.ini | grep -qx ResyncMouse=0"
mark=$(wc -l <"$trace")
replug_cable
logind sleep
logind resume
sleep 1.5
settle "$trace"
got=$(sent_after "$mark" "$trace")
check "off: neither the re-plug nor the resume sends anything (sent [$got])" test "$got" = ""
kill "$pid"
wait "$pid" 2>/dev/null
rm -f "$trace"
start_program
got=$(sent_after 0 "$trace")
check "off: the start sends nothing (sent [$got])" test "$got" = ""
kill "$pid"
wait "$pid" 2>/dev/null

# Without the program, tavrinctl writes the file.
"$ctl" settings resync on
check "tavrinctl sets it in the file when no program runs" test "$("$ctl" settings resync)" = on
"$ctl" settings resync maybe 2>/dev/null
check "a value other than on or off is a usage error" test $? = 1

echo "resync: $passed checks passed, $failures failed"
test "$failures" = 0
