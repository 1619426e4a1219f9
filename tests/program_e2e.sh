#!/usr/bin/env bash
# The real program on the virtual mouse under Xvfb: the window appears when
# the mouse permits it and not otherwise, a second start hands over and
# ends, the mouse's own change reaches the profile, and SIGTERM ends the
# program with its pending save written. Run inside xvfb-run.
set -u
program=${TAVRIN:?set TAVRIN to the tavrin binary}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
passed=0
failures=0
check() {
    local what=$1; shift
    if "$@"; then passed=$((passed + 1)); else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
wait_for() { # seconds, command
    local n=$(($1 * 10)); shift
    while ((n-- > 0)); do "$@" && return 0; sleep 0.1; done
    return 1
}
window_shown() { xdotool search --onlyvisible --name '^Tavrin$' >/dev/null 2>&1; }

export XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fifo="$work/control"
TAVRIN_TRACE="$work/trace" "$program" --virtual-mouse --virtual-mouse-control="$fifo" 2>"$work/err" &
pid=$!
check "the mouse is asked for its information" wait_for 5 grep -q ' < 0C 01 20 ' "$work/trace"
check "the window appears when the mouse permits it" wait_for 5 window_shown
"$program" --virtual-mouse >/dev/null 2>&1
check "a second start hands over and ends" test $? = 0
check "the first copy still runs" kill -0 "$pid"
echo "dpi 3 4" >"$fifo"
check "the mouse's change report is read" wait_for 5 grep -q ' i 05 06 00 04 03' "$work/trace"
sleep 0.5
kill -TERM "$pid"
wait "$pid"
check "SIGTERM ends the program cleanly" test $? = 0
profile="$XDG_CONFIG_HOME/TavrinData20240528B/config/default0.psf"
check "the pending save holds the mouse's DPI level" \
    sh -c "iconv -f utf-16 -t utf-8 '$profile' | grep -q 'CurrentDPILevelValue=02'"
check "the pending save holds the mouse's polling rate" \
    sh -c "iconv -f utf-16 -t utf-8 '$profile' | grep -qx 'PollingRateName=250Hz'"

# A mouse that does not permit the window: it stays hidden.
"$program" --virtual-mouse=show=0 2>/dev/null &
pid=$!
sleep 3
check "the window stays hidden without the mouse's permission" sh -c '! xdotool search --onlyvisible --name "^Tavrin$" >/dev/null 2>&1'
kill -TERM "$pid"
wait "$pid"

echo "program: $passed passed, $failures failed"
test "$failures" = 0
