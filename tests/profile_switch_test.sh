#!/usr/bin/env bash
# A profile switch puts every per-profile setting of the new profile on the
# mouse, through both frontends. For each pair of profiles in the table
# (profile 2 edited as a user would, by a profile file), a switch from
# profile 1 to profile 2:
# - in the running program (tavrinctl hands the switch to it): exactly the
#   commands of what differs from what the mouse holds;
# - by tavrinctl alone (no program): the whole profile, since a new process
#   knows nothing of the mouse (13 reports).
set -u
program=${TAVRIN:?set TAVRIN to the tavrin binary}
ctl=${TAVRINCTL:?set TAVRINCTL to the tavrinctl binary}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/harness.sh"
export QT_QPA_PLATFORM=offscreen

# name | edits of profile 2's file (sed) | commands the program's switch sends
cases=(
    "nothing differs||"
    "sleep 9 min and wake-up on motion|s/^PowerDownTime=.*/PowerDownTime=9/;s/^MotionWakeup=.*/MotionWakeup=1/|0B 0C"
    "polling rate|s/^\tPollingRateValue=.*/\tPollingRateValue=010000/|07"
    "lift-off and debounce|s/^LiftDetectionHeight=.*/LiftDetectionHeight=1/;s/^KeyDebounce=.*/KeyDebounce=8/|09 0A"
    "a button and a DPI level colour|s/^\tKey1Value=.*/\tKey1Value=100400/;s/^\tDPILevelIndication0Valuer=.*/\tDPILevelIndication0Valuer=123456/|04 06"
)

for row in "${cases[@]}"; do
    IFS='|' read -r name edits expected <<<"$row"
    export XDG_CONFIG_HOME="$work/$RANDOM/config" XDG_RUNTIME_DIR="$work/runtime-$RANDOM"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    "$ctl" profile export 2 "$work/p2.psf" &&
        iconv -f UTF-16 -t UTF-8 "$work/p2.psf" | sed -e "$edits" | iconv -f UTF-8 -t UTF-16 >"$work/p2-edited.psf" &&
        "$ctl" profile import 2 "$work/p2-edited.psf" 2>/dev/null || echo "FAIL: $name: profile 2 could not be edited"

    # The program: the mouse holds profile 1 once the start has sent it.
    trace="$work/trace"
    rm -f "$trace"
    TAVRIN_TRACE="$trace" "$program" --virtual-mouse 2>"$work/err" &
    pid=$!
    wait_for 10 grep -q ' < 0C 01 20 ' "$trace" || echo "FAIL: $name: the program did not ask the mouse"
    # The start's pass puts the whole of profile 1 on the mouse (the buttons'
    # part takes 60 ms a button); the switch is measured after it.
    sleep 1.5
    settle "$trace"
    mark=$(wc -l <"$trace")
    "$ctl" profile switch 2 2>"$work/ctl-err"
    check "$name: the program takes the switch" test $? = 0
    # The buttons' part of a pass takes 60 ms a button even when nothing of
    # them changed: 1.5 s is past the end of any of these passes on an idle
    # machine; then the trace must stay still for a second (a loaded one).
    sleep 1.5
    settle "$trace"
    got=$(sent_after "$mark" "$trace")
    check "$name: the program's switch sends [$expected] (sent [$got])" test "$got" = "$expected"
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null

    # tavrinctl alone, back to profile 1 and again to profile 2: all of it.
    "$ctl" profile switch 1 2>/dev/null
    "$ctl" --virtual --trace profile switch 2 >"$work/ctl-trace" 2>"$work/ctl-err"
    check "$name: tavrinctl's switch succeeds" test $? = 0
    got=$(sent_after 0 "$work/ctl-trace")
    check "$name: tavrinctl's switch sends the whole profile" \
        test "$got" = "04 04 04 04 04 05 06 07 08 09 0A 0B 0C"
done

echo "profile switches: $passed checks passed, $failures failed"
test "$failures" = 0
