#!/usr/bin/env bash
# Builds a package from the packages' build (build/package: GCC, -O2, with
# Debian's hardening flags, stripped) and prints its path:
#   scripts/package.sh [deb]  build/package/tavrin_VERSION_ARCH.deb
#                             (install: sudo apt-get install ./build/package/tavrin_*.deb)
#   scripts/package.sh rpm    build/package/tavrin-VERSION-1.ARCH.rpm (Fedora, openSUSE)
# Two builds of the same commit give the same bytes: times are the commit's
# (SOURCE_DATE_EPOCH, unless set already) and the source folder is "." in the
# binaries, wherever the clone lies.
set -euo pipefail
usage() { sed -n '2,9s/^# \{0,1\}//p' "$0"; }
kind=${1:-deb}
case $kind in
    deb) generator=DEB pattern='tavrin_*.deb' ;;
    rpm) generator=RPM pattern='tavrin-*.rpm' ;;
    -h | --help) usage; exit 0 ;;
    *) echo "package.sh: unknown package kind '$kind' (deb or rpm)" >&2; usage >&2; exit 2 ;;
esac
cd "$(dirname "$0")/.."
bash scripts/setup.sh

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    # Outside a git clone (a source archive), the change log's time stands in.
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || stat -c %Y CHANGELOG.md)
fi
export SOURCE_DATE_EPOCH
# Fortify, stack protector, relro, bind-now and PIE; -ffile-prefix-map maps
# this folder to ".". No -g: the packages' binaries are stripped, and debug
# information would nearly double the build's time. CMake takes no CPPFLAGS:
# they go with the compiler's flags.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CFLAGS_MAINT_STRIP=-g DEB_CXXFLAGS_MAINT_STRIP=-g \
    dpkg-buildflags --export=sh)"
# Newer Debian releases add stack clash protection too. (Control flow protection
# would need this system's C start files built with it: Debian 12's are not.)
CFLAGS+=" -fstack-clash-protection" CXXFLAGS+=" -fstack-clash-protection"
# Configured afresh each time: the release dates and the Debian changelog
# follow the commit (the objects are kept; only what changed is built again).
cmake --preset package --fresh -DCMAKE_C_FLAGS="$CPPFLAGS $CFLAGS" -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" \
    -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" -DCMAKE_SHARED_LINKER_FLAGS="$LDFLAGS" >/dev/null
cmake --build --preset package >/dev/null
cd build/package
rm -f $pattern
cpack -G "$generator" >/dev/null
ls "$PWD"/$pattern
