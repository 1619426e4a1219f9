#!/usr/bin/env bash
# The program as a user meets it, under Xvfb with a window manager and a
# session bus, next to two minimal Qt 6
# programs measured in the same run: an empty window and a 1127 x 740 window
# painting a background picture. For each, over RUNS runs (default 5):
# time from exec to the window mapped and to its first paint (an Xlib
# watcher of map and damage events), resident and unique memory and threads 3 s after
# the map, CPU time used until then, and CPU time used in the next 10 s idle.
# The program is measured on its second start (its data folder written).
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-5}
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
# As a desktop user meets it: a session bus (where Qt looks for the tray
# watcher, the notification service and the accessibility bus) and a window
# manager (icewm, when none runs yet).
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
    exec dbus-run-session -- bash "$0" "$@"
fi
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && command -v icewm >/dev/null; then
    icewm >/dev/null 2>&1 &
    wm=$!
    trap 'kill $wm 2>/dev/null' EXIT
    for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
fi
bash scripts/build.sh default >/dev/null
out=build/bench-program
mkdir -p "$out"
cc -O2 -o "$out/map_watcher" bench/program/MapWatcher.c -lX11 -lXdamage
qtflags=$(pkg-config --cflags --libs Qt6Widgets)
# shellcheck disable=SC2086
g++ -O2 -std=c++20 -fPIC -o "$out/empty_window" bench/program/EmptyWindow.cpp $qtflags
# shellcheck disable=SC2086
g++ -O2 -std=c++20 -fPIC -o "$out/picture_window" bench/program/PictureWindow.cpp $qtflags
convert build/default/embedded/364.bmp "$out/background.png"

cpu_ns() { # all threads of a process
    local total=0 t
    for t in /proc/"$1"/task/*/schedstat; do total=$((total + $(cut -d' ' -f1 "$t"))); done
    echo "$total"
}

measure() { # name title command...
    local name=$1 title=$2; shift 2
    local i
    for ((i = 1; i <= runs; i++)); do
        local work
        work=$(mktemp -d)
        mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
        if [ "$name" = tavrin ]; then
            # A start as users meet it: the data folder is there already (the
            # very first start also writes the default files).
            XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" "$@" >/dev/null 2>&1 &
            local first=$!
            local n
            for ((n = 0; n < 50; n++)); do
                [ -f "$work/config/TavrinData20240528B/config/default4.psf" ] && break
                sleep 0.1
            done
            kill -TERM "$first" 2>/dev/null || true
            wait "$first" 2>/dev/null || true
        fi
        local line
        if ! line=$(XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" build/bench-program/map_watcher "$title" "$@"); then
            echo "$name: the window did not appear" >&2
            exit 1
        fi
        local pid map paint
        read -r pid map paint <<<"$line"
        sleep 3
        local rss threads unique cpu3 cpu13
        rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
        threads=$(awk '/^Threads/ {print $2}' "/proc/$pid/status")
        # Memory no other process shares (what this program adds to the desktop).
        unique=$(awk '/^Private_(Clean|Dirty)/ {n += $2} END {print n}' "/proc/$pid/smaps_rollup")
        cpu3=$(cpu_ns "$pid")
        sleep 10
        cpu13=$(cpu_ns "$pid")
        kill -TERM "$pid" 2>/dev/null || true
        while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
        rm -rf "$work"
        echo "$name $map $paint $rss $threads $cpu3 $((cpu13 - cpu3)) $unique"
    done
}

results=$(mktemp)
measure empty bench "$out/empty_window" >>"$results"
measure picture bench "$out/picture_window" "$out/background.png" >>"$results"
measure tavrin Tavrin build/default/bin/tavrin --virtual-mouse >>"$results"

# The longest event-loop stall while a whole profile goes to the mouse: the
# program's 5 ms probe timer (TAVRIN_STALL_PROBE) records its worst lateness
# from the pass until the last report has left. Profile 2 is made to differ
# from profile 1 in every setting and button, and the window switches between
# them through the profile list.
make_profile_differ() { # slot file
    python3 - "$1" <<'EDIT'
import re, sys
path = sys.argv[1]
text = open(path, encoding="utf-16").read()
changes = {"PowerDownTime": "8", "LiftDetectionHeight": "1", "KeyDebounce": "20", "MotionWakeup": "1",
           "DPIOffOnFlagValue": "1F", "CurrentDPILevelValue": "02", "PollingRateName": "500HZ",
           "PollingRateValue": "020000", "Lighting1ModeValue": "030000",
           "Lighting1Brightness": "02|02|02|02|02|02|02|02|02|02", "Key1Value": "100400", "Key2Value": "100200",
           "Key3Value": "100800", "Key4Value": "101000"}
for key, value in changes.items():
    text = re.sub(rf"^(\s*{key}=).*$", lambda m: m.group(1) + value, text, count=1, flags=re.M)
for level in range(1, 7):
    text = re.sub(rf"^(\s*XYSetting{level}Value=).*$", lambda m: m.group(1) + f"{level * 9:04X}", text, count=1, flags=re.M)
    text = re.sub(rf"^(\s*DPILevelIndication{level - 1}Valuer=).*$", lambda m: m.group(1) + "123456", text, count=1, flags=re.M)
open(path, "w", encoding="utf-16").write(text)
EDIT
}
stalls=$(mktemp)
trap 'rm -f "$results" "$stalls"' EXIT
for ((i = 1; i <= runs; i++)); do
    work=$(mktemp -d)
    mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
    export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
    folder="$work/config/TavrinData20240528B/config"
    build/default/bin/tavrin --virtual-mouse >/dev/null 2>&1 &
    first=$!
    for ((n = 0; n < 50; n++)); do [ -f "$folder/default4.psf" ] && break; sleep 0.1; done
    kill -TERM "$first"; wait "$first" || true
    make_profile_differ "$folder/default1.psf"
    TAVRIN_STALL_PROBE="$work/stalls" build/default/bin/tavrin --virtual-mouse >/dev/null 2>&1 &
    pid=$!
    wid=""
    for ((n = 0; n < 50; n++)); do
        wid=$(xdotool search --onlyvisible --name '^Tavrin$' 2>/dev/null | head -1) && [ -n "$wid" ] && break
        sleep 0.1
    done
    sleep 1
    for row in 581 556; do # profile 2, then profile 1 again
        before=$(wc -l 2>/dev/null <"$work/stalls" || echo 0)
        xdotool mousemove --window "$wid" 70 710 click 1 sleep 0.4 mousemove --window "$wid" 136 "$row" click 1
        for ((n = 0; n < 100; n++)); do
            [ "$(wc -l 2>/dev/null <"$work/stalls" || echo 0)" -gt "$before" ] && break
            sleep 0.1
        done
        sleep 1
    done
    kill -TERM "$pid"; wait "$pid" || true
    cat "$work/stalls" >>"$stalls" 2>/dev/null || true
    rm -rf "$work"
done
unset XDG_CONFIG_HOME XDG_RUNTIME_DIR

python3 - "$results" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    name, *values = line.split()
    rows.setdefault(name, []).append([float(v) for v in values])
columns = [("exec to map (ms)", 0, 1), ("map to first paint (ms)", None, 1), ("resident memory (MiB)", 2, 1 / 1024),
           ("unique memory (MiB)", 6, 1 / 1024), ("threads at idle", 3, 1), ("CPU to settle (ms)", 4, 1e-6),
           ("CPU in 10 s idle (ms)", 5, 1e-6)]
def values(name, index, scale):
    if index is None:
        return [(r[1] - r[0]) for r in rows[name]]
    return [r[index] * scale for r in rows[name]]
print(f"{len(rows['tavrin'])} runs each, min / median / max")
print(f"{'':26}{'empty window':>24}{'background picture':>24}{'tavrin':>24}{'tavrin/picture':>16}")
for title, index, scale in columns:
    cells = []
    for name in ("empty", "picture", "tavrin"):
        v = values(name, index, scale)
        cells.append(f"{min(v):7.1f} {statistics.median(v):7.1f} {max(v):7.1f}")
    floor = statistics.median(values("picture", index, scale))
    ratio = f"{statistics.median(values('tavrin', index, scale)) / floor:.2f}x" if floor > 0.05 else "-"
    print(f"{title:26}" + "".join(f"{c:>24}" for c in cells) + f"{ratio:>16}")
PY
python3 - "$stalls" <<'PY'
import statistics, sys
values = [float(line) for line in open(sys.argv[1]) if line.strip()]
if values:
    print(f"longest event-loop stall during a whole-profile send (ms), {len(values)} sends: "
          f"{min(values):.2f} / {statistics.median(values):.2f} / {max(values):.2f}")
else:
    print("longest event-loop stall during a whole-profile send: no send was measured")
PY
