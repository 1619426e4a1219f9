#!/usr/bin/env bash
# Sets everything up, builds, and starts the program on the virtual mouse
# (your own data folder, so what you change is kept). With no display, the
# program runs on a virtual X server for a few seconds and a screenshot of
# it is saved; its path is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh default >/dev/null
program=build/default/bin/tavrin
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    echo "Starting $program --virtual-mouse (the tray icon's menu has Exit)"
    exec "$program" --virtual-mouse
fi
shot="$(pwd)/build/tavrin-screenshot.png"
xvfb-run -a -s "-screen 0 1920x1080x24" sh -c "
    '$program' --virtual-mouse & pid=\$!
    sleep 5
    import -window root '$shot'
    kill \$pid; wait \$pid" >/dev/null 2>&1 || true
if [ -s "$shot" ]; then
    echo "No display here: the program ran on Xvfb with the virtual mouse; its screenshot is $shot"
else
    echo "run: the program did not start (no screenshot was taken)" >&2
    exit 1
fi
