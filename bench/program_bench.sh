#!/usr/bin/env bash
# The program as a user meets it, under Xvfb, next to two minimal Qt 6
# programs measured in the same run: an empty window and a 1127 x 740 window
# painting a background picture. For each, over RUNS runs (default 5):
# time from exec to the window mapped and to its first paint (an Xlib
# watcher of map and damage events), resident memory and threads 3 s after
# the map, CPU time used until then, and CPU time used in the next 10 s idle.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-5}
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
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
        local line
        if ! line=$(XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" build/bench-program/map_watcher "$title" "$@"); then
            echo "$name: the window did not appear" >&2
            exit 1
        fi
        local pid map paint
        read -r pid map paint <<<"$line"
        sleep 3
        local rss threads cpu3 cpu13
        rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
        threads=$(awk '/^Threads/ {print $2}' "/proc/$pid/status")
        cpu3=$(cpu_ns "$pid")
        sleep 10
        cpu13=$(cpu_ns "$pid")
        kill -TERM "$pid" 2>/dev/null || true
        while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
        rm -rf "$work"
        echo "$name $map $paint $rss $threads $cpu3 $((cpu13 - cpu3))"
    done
}

results=$(mktemp)
trap 'rm -f "$results"' EXIT
measure empty bench "$out/empty_window" >>"$results"
measure picture bench "$out/picture_window" "$out/background.png" >>"$results"
measure tavrin Tavrin build/default/bin/tavrin --virtual-mouse >>"$results"

python3 - "$results" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    name, *values = line.split()
    rows.setdefault(name, []).append([float(v) for v in values])
columns = [("exec to map (ms)", 0, 1), ("map to first paint (ms)", None, 1), ("resident memory (MiB)", 2, 1 / 1024),
           ("threads at idle", 3, 1), ("CPU to settle (ms)", 4, 1e-6), ("CPU in 10 s idle (ms)", 5, 1e-6)]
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
