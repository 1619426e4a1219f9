#!/usr/bin/env bash
# The program under a storm, through the kernel's interface (umockdev): the
# receiver unplugged and plugged CYCLES times (two uevents each, the cable
# staying), 30 rule edits sent at once through tavrinctl, and a profile
# switch after it all. Prints the program's memory and descriptors before
# and after, whether it still runs, whether the last switch reached the
# mouse, and how many rules the file holds. PAUSE (0.01 s) between cycles;
# SOAK_SECONDS adds a soak of the mouse's own DPI changes.
#   bash bench/kernel_storm.sh [BUILD_DIR]   (CYCLES=300 by default)
set -u
cd "$(dirname "$0")/.."
bin=${1:-build/default}/bin
cycles=${CYCLES:-300}
for f in tavrin tavrinctl kernel_mouse; do
    [ -x "$bin/$f" ] || { echo "build first: $bin/$f is missing"; exit 1; }
done
work=$(mktemp -d)
# Ends the program itself: kernel_mouse and xvfb-run (with its X server) follow.
trap 'kill "${program:-}" 2>/dev/null; wait 2>/dev/null; kill "${km:-}" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
mkfifo "$work/control"
# Profile 2 differs from profile 1 in lift-off and debounce: the last switch has reports to send.
"$bin/tavrinctl" profile export 2 "$work/p2.psf" >/dev/null &&
    iconv -f UTF-16 -t UTF-8 "$work/p2.psf" |
    sed -e 's/^LiftDetectionHeight=.*/LiftDetectionHeight=1/' -e 's/^KeyDebounce=.*/KeyDebounce=8/' |
    iconv -f UTF-8 -t UTF-16 >"$work/p2b.psf" && "$bin/tavrinctl" profile import 2 "$work/p2b.psf" >/dev/null
to_mouse() { timeout 5 sh -c 'echo "$1" >"$0"' "$work/control" "$1"; }
xvfb-run -a -s "-screen 0 1920x1080x24" "$bin/kernel_mouse" --devices wired,receiver --log "$work/log" \
    --control "$work/control" -- "$bin/tavrin" >"$work/program.err" 2>&1 &
km=$!
for _ in $(seq 100); do grep -q ' > 0C 01 20 ' "$work/log" 2>/dev/null && break; sleep 0.1; done
sleep 2
program=$(pgrep -f "^$bin/tavrin\$" | head -1)
[ -n "$program" ] || { echo "the program did not start"; cat "$work/program.err"; exit 1; }
measure() { echo "$(awk '/^VmRSS/ {print $2}' "/proc/$program/status") kB, $(ls "/proc/$program/fd" | wc -l) descriptors"; }
echo "before: $(measure)"
start=$(date +%s.%N)
for _ in $(seq "$cycles"); do
    to_mouse "unplug receiver"
    to_mouse "plug receiver"
    sleep "${PAUSE:-0.01}"
done
echo "storm: $((cycles * 2)) uevents in $(echo "$(date +%s.%N) - $start" | bc) s"
sleep 2
for i in $(seq 30); do "$bin/tavrinctl" auto add --process "storm$i" --profile 1 >/dev/null 2>&1 & done
wait $(jobs -p | grep -v "^$km\$") 2>/dev/null
rules=$(iconv -f UTF-16 -t UTF-8 "$XDG_CONFIG_HOME/TavrinData20240528B/config/tavrin.ini" | grep -c '^AutoRule=process|storm')
echo "30 rule edits at once: $rules rules in tavrin.ini"
n=$(grep -c ' > ' "$work/log")
"$bin/tavrinctl" profile switch 2 >/dev/null 2>&1
sleep 2
echo "after: $(measure); still running: $(kill -0 "$program" 2>/dev/null && echo yes || echo no)"
echo "reports after the last switch: $(($(grep -c ' > ' "$work/log") - n))"
kill -0 "$program" 2>/dev/null || { echo "the program ended; its last words:"; tail -5 "$work/program.err"; tail -5 "$work/log"; exit 1; }

# A soak: the mouse changing its DPI level and rate SOAK_SECONDS long (0: none),
# 20 input reports a second on the cable's input node.
soak=${SOAK_SECONDS:-0}
if [ "$soak" -gt 0 ]; then
    echo "soak: $(measure) at the start"
    end=$(($(date +%s) + soak))
    events=0
    while [ "$(date +%s)" -lt "$end" ]; do
        level=$((events % 6 + 1))
        to_mouse "input wired 050600$(printf '%02X' $((1 << (events % 4))))$(printf '%02X' "$level")"
        events=$((events + 1))
        sleep 0.05
        if [ $((events % 400)) = 0 ]; then echo "  after $events events: $(measure)"; fi
    done
    echo "soak: $events events in $soak s; $(measure) at the end; still running: $(kill -0 "$program" 2>/dev/null && echo yes || echo no)"
fi
