#!/usr/bin/env bash
# The Debian package as a user gets it: its metadata and dependencies, the
# installed layout (unpacked into a scratch root), the installed tavrin on
# the virtual mouse under Xvfb up to its main window, and the installed
# tavrinctl. Usage: package_test.sh PACKAGE.deb (run inside xvfb-run).
set -u
deb=${1:?usage: package_test.sh PACKAGE.deb}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/harness.sh"

dpkg-deb --field "$deb" Package Depends >"$work/fields"
check "the package is called tavrin" grep -qx 'Package: tavrin' "$work/fields"
check "it depends on Qt 6 Widgets, libudev and udev" \
    sh -c "grep '^Depends:' '$work/fields' | grep -q 'libqt6widgets6' && grep '^Depends:' '$work/fields' | grep -q 'libudev1' && grep '^Depends:' '$work/fields' | grep -qw 'udev'"
check "its dependencies can be met on this system" \
    sh -c "apt-get install --simulate --no-install-recommends '$(readlink -f "$deb")' >'$work/apt' 2>&1"
dpkg-deb --ctrl-tarfile "$deb" | tar -t >"$work/control"
check "it reloads the udev rules when installed" grep -qx './postinst' "$work/control"

root="$work/root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/tavrin usr/bin/tavrinctl usr/lib/tavrin/tavrin usr/lib/tavrin/skins/Frame_common.bmp \
    usr/share/tavrin/config/Lan_EN.txt usr/share/tavrin/config/Lan.txt usr/lib/udev/rules.d/70-tavrin.rules \
    usr/share/applications/tavrin.desktop usr/share/icons/hicolor/48x48/apps/tavrin.png \
    usr/share/icons/hicolor/256x256/apps/tavrin.png usr/share/man/man1/tavrin.1 usr/share/man/man1/tavrinctl.1 \
    usr/share/bash-completion/completions/tavrinctl usr/share/doc/tavrin/README.md \
    usr/lib/systemd/user/tavrin.service usr/share/metainfo/example.tavrin.Tavrin.metainfo.xml; do
    check "the package holds /$file" test -e "$root/$file"
done
check "bin/tavrin leads to the program beside its skins" test "$(readlink "$root/usr/bin/tavrin")" = ../lib/tavrin/tavrin
check "the udev rule asks the user's systemd for the unit when the mouse appears" \
    grep -q 'ENV{SYSTEMD_USER_WANTS}+="tavrin.service"' "$root/usr/lib/udev/rules.d/70-tavrin.rules"
check "the unit starts the program only while autostart is on" \
    grep -qx 'ConditionPathExists=%E/autostart/tavrin.desktop' "$root/usr/lib/systemd/user/tavrin.service"
check "the desktop entry starts tavrin with its icon" \
    sh -c "grep -qx 'Exec=tavrin' '$root/usr/share/applications/tavrin.desktop' && grep -qx 'Icon=tavrin' '$root/usr/share/applications/tavrin.desktop'"
if command -v desktop-file-validate >/dev/null; then
    check "the desktop entry is valid" desktop-file-validate "$root/usr/share/applications/tavrin.desktop"
fi
metainfo="$root/usr/share/metainfo/example.tavrin.Tavrin.metainfo.xml"
if command -v appstreamcli >/dev/null; then
    # The installed tree: the metadata, its file name and the desktop entry it launches.
    check "the AppStream metadata is valid where it is installed" appstreamcli validate-tree --no-net "$root"
fi
check "the metadata names the desktop entry and claims the cable and the receiver" \
    sh -c "grep -q '<launchable type=\"desktop-id\">tavrin.desktop</launchable>' '$metainfo' &&
           grep -q '<modalias>usb:v248Ap5B2Ed\*</modalias>' '$metainfo' && grep -q '<modalias>usb:v248Ap5B2Fd\*</modalias>' '$metainfo'"
check "its release is the package's version" \
    grep -q "<release version=\"$(dpkg-deb --field "$deb" Version | cut -d- -f1)\"" "$metainfo"
check "the man pages format without warnings" \
    sh -c "for page in '$root'/usr/share/man/man1/*.1; do groff -man -Tutf8 -ww -z \"\$page\" 2>&1 | grep . && exit 1; done; exit 0"
check "the man pages carry the version" grep -q "Tavrin $("$root/usr/bin/tavrinctl" --version | cut -d' ' -f2)" \
    "$root/usr/share/man/man1/tavrinctl.1"

export XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
check "the installed tavrin prints its version" sh -c "'$root/usr/bin/tavrin' --version | grep -Eq '^Tavrin [0-9]+\.[0-9]+\.[0-9]+$'"
"$root/usr/bin/tavrinctl" --virtual info >"$work/info" 2>&1
check "the installed tavrinctl talks to the virtual mouse" grep -qx 'battery 80%' "$work/info"
check "and installed the packaged language files" test -f "$XDG_CONFIG_HOME/TavrinData20240528B/config/Lan_EN.txt"
rm -rf "$XDG_CONFIG_HOME"
"$root/usr/bin/tavrin" --virtual-mouse 2>"$work/err" &
pid=$!
window_shown() { xdotool search --onlyvisible --name '^Tavrin$' >/dev/null 2>&1; }
check "the installed program shows its main window on the virtual mouse" wait_for 10 window_shown
check "with the packaged language files" test -f "$XDG_CONFIG_HOME/TavrinData20240528B/config/Lan_EN.txt"
if [ -n "${ARTIFACTS:-}" ]; then
    mkdir -p "$ARTIFACTS" && sleep 1 && import -window root "$ARTIFACTS/installed-main-window.png" 2>/dev/null
fi
check "no skin picture is missing" sh -c "! grep -qi 'cannot\|missing\|not found' '$work/err'"
kill -TERM "$pid"
wait "$pid"
check "the installed program ends cleanly" test $? = 0

echo "package: $passed passed, $failures failed"
test "$failures" = 0
