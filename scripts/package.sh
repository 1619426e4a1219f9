#!/usr/bin/env bash
# Builds the Debian package from the default build: build/default/tavrin_VERSION_ARCH.deb
# (install it with: sudo apt-get install ./build/default/tavrin_*.deb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh default >/dev/null
cd build/default
rm -f tavrin_*.deb
cpack -G DEB >/dev/null
ls "$PWD"/tavrin_*.deb
