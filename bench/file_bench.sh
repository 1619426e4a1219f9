#!/usr/bin/env bash
# Runs the file benchmarks (default build) and prints the figures: time per
# operation, the profile reader's throughput next to a raw read of the same
# bytes, and the whole start-up load.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh default >/dev/null
json=$(mktemp)
trap 'rm -f "$json"' EXIT
build/default/bin/tavrin_file_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=json >"$json"
python3 - "$json" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
rows = {b["run_name"]: b for b in data["benchmarks"] if b.get("aggregate_name") == "median"}
def us(name):
    b = rows[name]
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
    return b["real_time"] * scale
def mbps(name):
    return rows[name].get("bytes_per_second", 0) / 1e6
print(f"{'benchmark (median of 5)':32} {'time':>12} {'throughput':>14}")
for name in rows:
    t = f"{us(name):10.2f} us"
    tp = f"{mbps(name):9.0f} MB/s" if mbps(name) else ""
    print(f"{name:32} {t:>12} {tp:>14}")
ratio = mbps("BM_ReadProfileFile") / mbps("BM_RawReadProfileBytes")
print(f"profile reader / raw read of the same bytes: {ratio * 100:.1f} % (target >= 25 %)")
print(f"whole start-up load: {us('BM_StartupLoad') / 1000:.3f} ms (target < 5 ms)")
PY
