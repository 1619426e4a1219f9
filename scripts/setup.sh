#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the fuzzers need,
# only those that are missing (so a second run does nothing).
set -euo pipefail

packages=(
    g++ cmake ninja-build pkgconf
    clang libclang-rt-14-dev          # fuzzers (libFuzzer) and sanitizer runtimes
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    libcli11-dev                      # tavrinctl's command line
    nlohmann-json3-dev                # tavrinctl's --json
    libudev-dev                       # finding the mouse's hidraw nodes and following hot-plug
    qt6-base-dev                      # the windows (Qt 6 Widgets; Qt Test for the widget tests)
    xvfb xauth                        # widget tests on a real X server
    imagemagick                       # screenshots of the program under Xvfb
    xdotool                           # end-to-end tests of the program's window
    x11-utils                         # xprop and xwininfo: window state in the desktop tests
    icewm                             # a real X11 window manager for the desktop tests
    sway grim wtype qt6-wayland       # a Wayland compositor, its screenshots and keys, Qt's wayland platform
    libwayland-dev                    # wayland-client and wayland-scanner: the display's layer-shell overlay
    trayer                            # a system tray for the end-to-end test of the tray icon
    dbus-daemon                       # a private session bus for the end-to-end test of notifications
    at-spi2-core python3-pyatspi      # the accessibility bus and a real AT-SPI client for the screen-reader test
    libx11-dev libxdamage-dev         # the map and first-paint watcher of the program benchmark
    libxcb1-dev                       # the focused window on X11 (automatic profile switching)
    fonts-dejavu-core                 # the skin's and the tests' font
    python3                           # benchmark report
    dpkg-dev file                     # the Debian package (CPack: dpkg-shlibdeps)
    desktop-file-utils                # checks the desktop entry
    appstream                         # checks the software centres' metadata (appstreamcli)
    lintian devscripts                # checks the .deb (lintian) and its binaries' hardening (hardening-check)
    rpm                               # the RPM (CPack's RPM generator runs rpmbuild)
    git                               # the second package build, in a fresh clone
    umockdev libumockdev-dev          # the kernel's hidraw/udev interface emulated for the Linux layer's tests
    gnome-shell gjs python3-gi        # GNOME Shell headless for the desktop test, and a client of its D-Bus APIs
    gnome-shell-extension-appindicator # GNOME's tray, as Ubuntu ships it, for the desktop test
    orca speech-dispatcher            # a real screen reader, speaking into a file, for the screen-reader test
    kwin-wayland plasma-workspace plasma-desktop kactivitymanagerd qtwayland5 # KDE Plasma headless for the desktop test
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi
    export DEBIAN_FRONTEND=noninteractive
    # A machine that has just booted may be running its own updates: wait
    # for their lock (up to 10 minutes) instead of failing at once.
    lock=(-o DPkg::Lock::Timeout=600)
    if fuser /var/lib/dpkg/lock-frontend /var/lib/apt/lists/lock >/dev/null 2>&1; then
        echo "setup: another package manager is running; waiting for it to finish (up to 10 minutes)"
    fi
    "${sudo_cmd[@]}" apt-get "${lock[@]}" update -qq
    "${sudo_cmd[@]}" apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
