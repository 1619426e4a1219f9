#!/usr/bin/env bash
# Takes the README's picture: the program on the virtual mouse, on a scratch
# data folder, under Xvfb; the main window alone is saved to
# docs/main-window.png (or the path given).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/main-window.png}
bash scripts/setup.sh
bash scripts/build.sh default >/dev/null
program=$PWD/build/default/bin/tavrin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$(dirname "$out")" "$work/runtime"
chmod 700 "$work/runtime"
XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    xvfb-run -a -s "-screen 0 1920x1080x24" sh -c "
    '$program' --virtual-mouse & pid=\$!
    for i in \$(seq 50); do xdotool search --onlyvisible --name '^Tavrin\$' >/dev/null 2>&1 && break; sleep 0.1; done
    sleep 1
    import -window \"\$(xdotool search --onlyvisible --name '^Tavrin\$' | head -1)\" '$work/shot.png'
    kill \$pid; wait \$pid" >/dev/null 2>&1 || true
if [ ! -s "$work/shot.png" ]; then
    echo "screenshot: the program's window did not appear" >&2
    exit 1
fi
cp "$work/shot.png" "$out"
echo "$out"
