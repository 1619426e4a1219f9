#!/usr/bin/env bash
# Kills tavrinctl with SIGKILL at random moments while it saves a large macro
# library (about 14 MB: 60 folders x 60 macros), and reports what a user is
# left with: the library files checked (each must read whole, as before or
# with the import), the temporary files left by the cut-short saves, and how
# many of them remain after a later start (which removes them).
#   bench/kill_save_loop.sh [ROUNDS]   (default 20; CI runs a short loop)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-20}
ctl=${TAVRINCTL:-build/default/bin/tavrinctl}
[ -x "$ctl" ] || bash scripts/build.sh default >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/data"
"$ctl" --data-dir "$data" profile list >/dev/null
config="$data/config"
# The large library, and one macro of it exported to import in every round.
python3 - "$config/MacroLibraryFile.mlf" <<'PY'
import sys
lines = ["[MacroLibrary]", "MacroKeyIndex=3601", "Select Locaton:stage=-1;stage0Index=0;stage1Index=0;stage2Index=0;"]
actions = ("A2000000" + "03000032" + "A2800000") * 13 + "0" * (336 * 8 - 39 * 8)
n = 0
for f in range(60):
    lines += [f"++++++++MacroItemName=Folder{f}", f"MacroItemLocation:stage=0;stage0Index={f};stage1Index=0;stage2Index=0;",
              "MacroItemIsFolder=1", "MacroItemFolderIsOpen=0"]
    for m in range(59 if f == 0 else 60):  # room for the import in the first folder
        n += 1
        lines += [f"\t++++++++MacroItemName=Macro{f}-{m}",
                  f"\tMacroItemLocation:stage=1;stage0Index={f};stage1Index={m};stage2Index=0;",
                  "\tMacroItemIsFolder=0", "\tMacroItemFolderIsOpen=0", f"\tMacroKeyIndex={n}", "\tMacroKeyLoopType=1",
                  "\tMacroKeyLoopNum=1", "\tMacroActionNum=39", "\tMacroCommandActionNum=39", "\tAllAction=" + actions]
open(sys.argv[1], "wb").write(("\ufeff" + "\n".join(lines) + "\n").encode("utf-16-le"))
PY
"$ctl" --data-dir "$data" macro list >/dev/null
"$ctl" --data-dir "$data" macro export Folder1/Macro1-1 "$work/one.mkf"
python3 - "$work/one.mkf" <<'PY'
import sys  # the macro gets a name of its own, so that it imports into the root next to nothing
p = sys.argv[1]; t = open(p, "rb").read().decode("utf-16-le").replace("MacroItemName=Macro1-1", "MacroItemName=Imported")
open(p, "wb").write(t.encode("utf-16-le"))
PY
cp "$config/MacroLibraryFile.mlf" "$work/base.mlf"
size=$(stat -c %s "$work/base.mlf")
# How long one import takes (read, add, save): the kills fall inside it.
start=$(date +%s%N)
"$ctl" --data-dir "$data" macro import "$work/one.mkf" --into Folder0 >/dev/null
took=$((($(date +%s%N) - start) / 1000000))

damaged=0 interrupted=0
for ((i = 1; i <= rounds; i++)); do
    cp "$work/base.mlf" "$config/MacroLibraryFile.mlf"
    "$ctl" --data-dir "$data" macro import "$work/one.mkf" --into Folder0 >/dev/null 2>&1 &
    pid=$!
    sleep "$(awk -v ms=$((RANDOM % took)) 'BEGIN { printf "%.3f", ms / 1000 }')"
    if kill -9 "$pid" 2>/dev/null; then interrupted=$((interrupted + 1)); fi
    wait "$pid" 2>/dev/null || true
    # Whole: as before, or with the import.
    if ! "$ctl" --data-dir "$data" macro list >"$work/list" 2>"$work/err" || grep -q 'could not be read' "$work/err"; then
        damaged=$((damaged + 1))
        cp "$config/MacroLibraryFile.mlf" "$work/damaged-$i.mlf"
    fi
    rm -f "$config"/*.bak
done
left=$(find "$config" -name '*.??????' -newer "$work/base.mlf" | grep -c . || true)
sleep 11 # leftovers untouched for 10 s count as abandoned
"$ctl" --data-dir "$data" macro list >/dev/null 2>&1
after=$(find "$config" -name '*.??????' | grep -c . || true)
echo "kill loop: $rounds rounds on a $((size / 1000000)) MB library (an import takes $took ms), $interrupted processes killed"
echo "  library files checked: $rounds, damaged: $damaged"
echo "  temporary files left by the killed saves: $left; after a later start: $after"
[ "$damaged" -eq 0 ] && [ "$after" -eq 0 ]
