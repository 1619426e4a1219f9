#!/usr/bin/env bash
# Automatic switching, timed as users meet it, RUNS times each (default 10):
#  - a focus change to the first report of the switch it makes, on X11
#    (icewm on Xvfb) and under sway (headless; foreign toplevels), beside the
#    same switch asked for with `tavrinctl profile switch` in the same run
#    (the path without the focus watcher); every focus switch includes the
#    300 ms a window must keep the focus before it counts;
#  - a program started to the first report (process rules; scanned every 2 s);
#  - CPU time of the idle program per 10 s (over 30 s) with no rules, and
#    with 10 process rules while 300 more processes run.
# sway refuses root: run as root, the sway part uses an unprivileged user.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-10}
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    exec dbus-run-session -- bash "$0" "$@"
fi
bash scripts/build.sh default >/dev/null
bin=$PWD/build/default/bin
probe_py=$PWD/bench/auto_switch_probe.py
work=$(mktemp -d)
chmod 755 "$work"
pids=()
cleanup() {
    kill "${pids[@]}" 2>/dev/null || true
    pkill -x tavringame 2>/dev/null || true
    [ -n "${user:-}" ] && { pkill -u "$user" -x sway 2>/dev/null || true; pkill -u "$user" -x dbus-daemon 2>/dev/null || true; }
    sleep 0.3
    rm -rf "$work"
}
trap cleanup EXIT
wait_for() { local n=$(($1 * 10)); shift; while ((n-- > 0)); do "$@" 2>/dev/null && return 0; sleep 0.1; done; return 1; }
stats() { # label values...
    local label=$1
    shift
    python3 - "$label" "$@" <<'PY'
import statistics, sys
label, values = sys.argv[1], sys.argv[2:]
numbers = [float(v) for v in values if v != "none"]
if not numbers:
    print(f"{label}: no switch seen ({len(values)} tries)")
else:
    print(f"{label}: median {statistics.median(numbers):.1f} ms, min {min(numbers):.1f}, max {max(numbers):.1f}"
          f" ({len(numbers)} of {len(values)} switched)")
PY
}
cpu_ns() { local total=0 t; for t in /proc/"$1"/task/*/schedstat; do total=$((total + $(cut -d' ' -f1 "$t"))); done; echo "$total"; }
idle_cpu() { # pid: CPU milliseconds per 10 s, over the next 30 s
    local before
    before=$(cpu_ns "$1")
    sleep 30
    echo "$(((($(cpu_ns "$1") - before) / 3 + 500000) / 1000000))"
}

# ---- X11 (icewm on Xvfb) ----
if command -v icewm >/dev/null && ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    icewm >/dev/null 2>&1 &
    pids+=($!)
    wait_for 5 sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
fi
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
trace="$work/trace"
ctl="$bin/tavrinctl"
probe() { python3 "$probe_py" "$trace" -- "$@" 2>/dev/null; }
# Profile 3 differs from profile 1 in its debounce time: a switch between
# them sends one report (the program sends only what differs).
debounce_of_profile_3() { # data folder
    python3 - "$1/TavrinData20240528B/config/default2.psf" <<'PY'
import sys
path = sys.argv[1]
text = open(path, encoding="utf-16", newline="").read().replace("KeyDebounce=12", "KeyDebounce=4")
open(path, "w", encoding="utf-16", newline="").write(text)
PY
}
"$ctl" profile list >/dev/null
debounce_of_profile_3 "$XDG_CONFIG_HOME"
TAVRIN_TRACE="$trace" "$bin/tavrin" --virtual-mouse >/dev/null 2>&1 &
program=$!
pids+=("$program")
wait_for 10 sh -c "xdotool search --onlyvisible --name '^Tavrin\$' >/dev/null"
wid=$(xdotool search --onlyvisible --name '^Tavrin$' | head -1)
sleep 3 # the start's own reports
"$ctl" auto add --window tavrinbench --profile 3 >/dev/null
xmessage -name tavrinbench -geometry +0+0 "another program" &
pids+=($!)
wait_for 5 sh -c "xdotool search --onlyvisible --classname tavrinbench >/dev/null"
other=$(xdotool search --onlyvisible --classname tavrinbench | head -1)
sleep 3
x11_focus=() x11_back=() x11_ctl=()
for ((i = 0; i < runs; i++)); do
    x11_back+=("$(probe xdotool windowactivate "$wid")")
    x11_focus+=("$(probe xdotool windowactivate "$other")")
done
xdotool windowactivate "$wid"
sleep 2
"$ctl" auto remove 1 >/dev/null
for ((i = 0; i < runs; i++)); do
    x11_ctl+=("$(probe "$ctl" profile switch 3)")
    probe "$ctl" profile switch 1 >/dev/null
done

# Process rules: a copied binary started, the first report of its switch.
cp "$(command -v sleep)" "$work/tavringame"
"$ctl" auto add --process tavringame --profile 3 >/dev/null
process_start=() process_end=()
for ((i = 0; i < (runs < 5 ? runs : 5); i++)); do
    process_start+=("$(probe "$work/tavringame" 60)")
    process_end+=("$(probe pkill -x tavringame)")
done
"$ctl" auto remove 1 >/dev/null

# Idle CPU: no rules, then 10 process rules while 300 more processes run.
sleep 2
cpu_none=$(idle_cpu "$program")
for n in $(seq 10); do "$ctl" auto add --process "tavrinabsent$n" --profile 2 >/dev/null; done
sleepers=()
for n in $(seq 300); do sleep 60 & sleepers+=($!); done
sleep 2
cpu_rules=$(idle_cpu "$program")
nproc_now=$(ls -d /proc/[0-9]* | wc -l)
kill "${sleepers[@]}" 2>/dev/null || true
kill "$program"; wait "$program" 2>/dev/null || true

# ---- sway (headless, foreign toplevels) ----
sway_focus=() sway_back=() sway_ctl=()
if command -v sway >/dev/null && [ -x "$bin/tavrin_app_window" ]; then
    user=$(id -un)
    if [ "$(id -u)" = 0 ]; then
        user=tavrin-desktop-test
        id "$user" >/dev/null 2>&1 || useradd --system --create-home --shell /bin/bash "$user"
    fi
    as_user() { if [ "$(id -un)" = "$user" ]; then "$@"; else runuser -u "$user" -- "$@"; fi; }
    mkdir -p "$work/bin"
    cp -r "$bin/tavrin" "$bin/tavrinctl" "$bin/tavrin_app_window" "$bin/skins" "$bin/config" "$work/bin/"
    chmod -R a+rX "$work/bin"
    home="$work/home" runtime="$work/sway-runtime"
    mkdir -p "$home" "$runtime"
    chown "$user" "$home" "$runtime"
    chmod 700 "$runtime"
    printf 'output HEADLESS-1 resolution 1920x1080\n' >"$work/sway.config"
    base=(XDG_RUNTIME_DIR="$runtime" HOME="$home" XDG_CONFIG_HOME="$home/config")
    as_user env "${base[@]}" dbus-run-session -- sh -c "echo \"\$DBUS_SESSION_BUS_ADDRESS\" >'$home/bus';
        WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 exec sway -c '$work/sway.config'" \
        >"$work/sway.log" 2>&1 &
    wait_for 10 sh -c "ls '$runtime'/sway-ipc.*.sock '$runtime'/wayland-? >/dev/null 2>&1"
    sock=$(ls "$runtime"/sway-ipc.*.sock | head -1)
    display=$(basename "$(ls "$runtime"/wayland-? | head -1)")
    base+=(WAYLAND_DISPLAY="$display" DBUS_SESSION_BUS_ADDRESS="$(cat "$home/bus")" QT_QPA_PLATFORM=wayland)
    trace="$home/trace"
    as_user env "${base[@]}" "$work/bin/tavrinctl" profile list >/dev/null
    debounce_of_profile_3 "$home/config"
    as_user env "${base[@]}" TAVRIN_TRACE="$trace" "$work/bin/tavrin" --virtual-mouse >/dev/null 2>&1 &
    focused() { SWAYSOCK="$sock" swaymsg -t get_tree | grep -q "\"app_id\": \"$1\""; }
    wait_for 10 focused tavrin
    sleep 3
    as_user env "${base[@]}" "$work/bin/tavrinctl" auto add --window tavrinbench --profile 3 >/dev/null
    as_user env "${base[@]}" "$work/bin/tavrin_app_window" tavrinbench >/dev/null 2>&1 &
    wait_for 10 focused tavrinbench
    sleep 3
    # swaymsg run as this user (root may use the compositor's socket): no
    # runuser in the timed command.
    for ((i = 0; i < runs; i++)); do
        sway_back+=("$(probe env SWAYSOCK="$sock" swaymsg '[app_id=tavrin] focus')")
        sway_focus+=("$(probe env SWAYSOCK="$sock" swaymsg '[app_id=tavrinbench] focus')")
    done
    SWAYSOCK="$sock" swaymsg '[app_id=tavrin] focus' >/dev/null
    sleep 2
    as_user env "${base[@]}" "$work/bin/tavrinctl" auto remove 1 >/dev/null
    for ((i = 0; i < runs; i++)); do
        sway_ctl+=("$(probe runuser -u "$user" -- env "${base[@]}" "$work/bin/tavrinctl" profile switch 3)")
        probe runuser -u "$user" -- env "${base[@]}" "$work/bin/tavrinctl" profile switch 1 >/dev/null
    done
    pkill -u "$user" -f "$work/bin/tavrin" 2>/dev/null || true
fi

echo "automatic switching, $runs runs each (times to the first report of the switch)"
stats "X11: focus to a rule's window -> its profile" "${x11_focus[@]}"
stats "X11: focus back to our window -> the profile before" "${x11_back[@]}"
stats "X11: baseline, tavrinctl profile switch (no watcher, no 300 ms wait)" "${x11_ctl[@]}"
if [ ${#sway_focus[@]} -gt 0 ]; then
    stats "sway: focus to a rule's window -> its profile" "${sway_focus[@]}"
    stats "sway: focus back to our window -> the profile before" "${sway_back[@]}"
    stats "sway: baseline, tavrinctl profile switch (through runuser)" "${sway_ctl[@]}"
else
    echo "sway: not measured (no sway or no test window tool)"
fi
stats "process started -> its profile (scan every 2 s)" "${process_start[@]}"
stats "process ended -> the profile before" "${process_end[@]}"
echo "idle CPU per 10 s: no rules ${cpu_none} ms; 10 process rules with ${nproc_now} processes running ${cpu_rules} ms"
