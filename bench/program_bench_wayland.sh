#!/usr/bin/env bash
# The program under a Wayland compositor (headless sway, with a session bus),
# next to the same two minimal Qt 6 programs as bench/program_bench.sh, in
# the same run: time from exec to the compositor's "new window" event, resident
# memory 3 s after it, and CPU time in the next 10 s idle; RUNS runs each
# (default 5). sway refuses root: run as root, it uses an unprivileged user.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-5}
bash scripts/build.sh default >/dev/null
qtflags=$(pkg-config --cflags --libs Qt6Widgets)
work=$(mktemp -d)
chmod 755 "$work"
# shellcheck disable=SC2086
g++ -O2 -std=c++20 -fPIC -o "$work/empty_window" bench/program/EmptyWindow.cpp $qtflags
# shellcheck disable=SC2086
g++ -O2 -std=c++20 -fPIC -o "$work/picture_window" bench/program/PictureWindow.cpp $qtflags
convert build/default/embedded/364.bmp "$work/background.png"
cp -r build/default/bin/tavrin build/default/bin/skins build/default/bin/config "$work/"
chmod -R a+rX "$work"
user=$(id -un)
if [ "$(id -u)" = 0 ]; then
    user=tavrin-desktop-test
    id "$user" >/dev/null 2>&1 || useradd --system --create-home --shell /bin/bash "$user"
fi
as_user() { if [ "$(id -un)" = "$user" ]; then "$@"; else runuser -u "$user" -- "$@"; fi; }
home="$work/home"
runtime="$work/runtime"
mkdir -p "$home" "$runtime"
chown "$user" "$home" "$runtime"
chmod 700 "$runtime"
trap 'pkill -u "$user" -x sway 2>/dev/null; pkill -u "$user" -x dbus-daemon 2>/dev/null; rm -rf "$work"' EXIT
printf 'output HEADLESS-1 resolution 1920x1080\n' >"$work/sway.config"
base=(XDG_RUNTIME_DIR="$runtime" HOME="$home")
as_user env "${base[@]}" dbus-run-session -- sh -c "echo \"\$DBUS_SESSION_BUS_ADDRESS\" >'$home/bus';
    WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 exec sway -c '$work/sway.config'" \
    >"$work/sway.log" 2>&1 &
for _ in $(seq 100); do ls "$runtime"/sway-ipc.*.sock "$runtime"/wayland-? >/dev/null 2>&1 && break; sleep 0.1; done
sock=$(ls "$runtime"/sway-ipc.*.sock | head -1)
display=$(basename "$(ls "$runtime"/wayland-? | head -1)")
base+=(WAYLAND_DISPLAY="$display" SWAYSOCK="$sock" DBUS_SESSION_BUS_ADDRESS="$(cat "$home/bus")" QT_QPA_PLATFORM=wayland)

cpu_ns() { local total=0 t; for t in /proc/"$1"/task/*/schedstat; do total=$((total + $(cut -d' ' -f1 "$t"))); done; echo "$total"; }
measure() { # name command...
    local name=$1 i
    shift
    for ((i = 1; i <= runs; i++)); do
        local config="$home/config-$name-$i"
        if [ "$name" = tavrin ]; then # measured on its second start, as users meet it
            as_user env "${base[@]}" XDG_CONFIG_HOME="$config" "$@" >/dev/null 2>&1 &
            local first=$!
            for _ in $(seq 50); do [ -f "$config/TavrinData20240528B/config/default4.psf" ] && break; sleep 0.1; done
            sleep 0.5
            pkill -u "$user" -f "$work/tavrin" || true
            wait "$first" 2>/dev/null || true
            sleep 0.3
        fi
        local events="$work/events"
        as_user env "${base[@]}" swaymsg -t subscribe -m '["window"]' >"$events" 2>/dev/null &
        local watcher=$!
        sleep 0.3
        local t0 t1 pid
        t0=$(date +%s%N)
        as_user env "${base[@]}" XDG_CONFIG_HOME="$config" "$@" >/dev/null 2>&1 &
        for _ in $(seq 200); do grep -q '"change": "new"' "$events" && break; sleep 0.005; done
        t1=$(date +%s%N)
        kill "$watcher" 2>/dev/null || true
        pid=$(pgrep -n -u "$user" -f "$(basename "$1")" || true)
        sleep 3
        local rss cpu0 cpu1
        rss=$(awk '/VmRSS/{print $2}' "/proc/$pid/status")
        cpu0=$(cpu_ns "$pid")
        sleep 10
        cpu1=$(cpu_ns "$pid")
        echo "$name $(((t1 - t0) / 1000)) $rss $(((cpu1 - cpu0) / 1000))" >>"$work/results"
        kill "$pid" 2>/dev/null || true
        sleep 0.5
    done
}
measure empty "$work/empty_window"
measure picture "$work/picture_window" "$work/background.png"
measure tavrin "$work/tavrin" --virtual-mouse
python3 - "$work/results" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    name, us, rss, cpu = line.split()
    rows.setdefault(name, []).append((int(us) / 1000, int(rss) / 1024, int(cpu) / 1000))
med = {n: [statistics.median(v[i] for v in r) for i in range(3)] for n, r in rows.items()}
print(f"{len(rows['tavrin'])} runs each, medians         empty   picture    tavrin  tavrin/picture")
for i, label in enumerate(["exec to new window (ms)", "resident memory (MiB)", "CPU in 10 s idle (ms)"]):
    ratio = med['tavrin'][i] / med['picture'][i] if med['picture'][i] else float('nan')
    print(f"{label:28} {med['empty'][i]:9.1f} {med['picture'][i]:9.1f} {med['tavrin'][i]:9.1f}   {ratio:9.2f}x")
PY
