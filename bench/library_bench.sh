#!/usr/bin/env bash
# Runs the macro library benchmarks (default build) and prints the figures:
# load and save of three libraries next to raw reads and writes of the same
# bytes, the heap they hold, and a search by identifier.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh default >/dev/null
json=$(mktemp)
trap 'rm -f "$json"' EXIT
build/default/bin/tavrin_library_bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$json" 2>/dev/null
python3 - "$json" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
rows = {b["run_name"]: b for b in data["benchmarks"] if b.get("aggregate_name") == "median"}
def ms(name):
    b = rows[name]
    return b["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[b["time_unit"]]
def mbps(name):
    return rows[name].get("bytes_per_second", 0) / 1e6
shapes = {"0": "empty", "1": "60 folders x 60 macros x 40 actions", "2": "60 folders x (50 macros + 10 sub-folders x 5)"}
for arg, label in shapes.items():
    print(f"{label}:")
    for op in ("Load", "Save"):
        name = f"BM_{op}Library/{arg}"
        print(f"  {op.lower():5} {ms(name):9.3f} ms {mbps(name):9.0f} MB/s")
    raw_read, raw_write = f"BM_RawReadLibraryBytes/{arg}", f"BM_RawWriteLibraryBytes/{arg}"
    if raw_read in rows:
        target = " (target >= 25 %)" if arg == "1" else ""
        print(f"  raw read  {ms(raw_read):9.3f} ms {mbps(raw_read):9.0f} MB/s -> load at "
              f"{100 * mbps(f'BM_LoadLibrary/{arg}') / mbps(raw_read):.0f} %{target}")
        print(f"  raw write {ms(raw_write):9.3f} ms {mbps(raw_write):9.0f} MB/s (temporary file, fsync, rename) -> save at "
              f"{100 * mbps(f'BM_SaveLibrary/{arg}') / mbps(raw_write):.0f} %{target}")
    plain = f"BM_PlainWriteLibraryBytes/{arg}"
    if plain in rows:
        print(f"  plain write without fsync {ms(plain):9.3f} ms -> save at "
              f"{100 * mbps(f'BM_SaveLibrary/{arg}') / mbps(plain):.0f} %")
for arg in ("0", "1"):
    b = rows[f"BM_LibraryHeap/{arg}/iterations:3"]
    print(f"heap, {shapes[arg]}: held {b['held_KiB']:.1f} KiB, peak while loading {b['peak_KiB']:.1f} KiB")
print(f"search by identifier (last macro of 3600): {ms('BM_FindMacroById') * 1000:.2f} us")
PY
