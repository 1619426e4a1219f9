#!/usr/bin/env bash
# Runs the device link benchmarks (default build): composing an apply pass,
# and the end-to-end time to the virtual mouse next to the 60 ms floor, with
# the longest time the calling thread is held.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh default >/dev/null
build/default/bin/tavrin_device_bench 2>/dev/null
