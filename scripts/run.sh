#!/usr/bin/env bash
# Sets everything up, builds, and runs what the program offers so far.
#
# The window and the virtual mouse are not built yet: until they are, this
# runs `tavrinctl profile list` on your data folder (the profiles the program
# keeps) and shows where tavrinctl is, so you can try its other commands.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh default >/dev/null
ctl=build/default/bin/tavrinctl
echo "Tavrin: the window is not built yet; this is tavrinctl on your data folder."
echo "\$ $ctl profile list"
"$ctl" profile list
echo
echo "Try also: $ctl settings show, $ctl profile export 0 my.psf, $ctl --help"
