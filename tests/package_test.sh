#!/usr/bin/env bash
# The packages as users and distributions get them: the Debian package's
# metadata and dependencies, lintian, the hardening of its binaries, the
# installed layout (unpacked into a scratch root), the installed tavrin on
# the virtual mouse under Xvfb up to its main window and the installed
# tavrinctl; the RPM's layout, dependencies and scriptlets; and, given a
# second .deb of the same commit built in another clone, that both are the
# same bytes.
# Usage: package_test.sh PACKAGE.deb PACKAGE.rpm [REBUILT.deb] (run inside xvfb-run).
set -u
deb=${1:?usage: package_test.sh PACKAGE.deb PACKAGE.rpm [REBUILT.deb]}
rpm=${2:?usage: package_test.sh PACKAGE.deb PACKAGE.rpm [REBUILT.deb]}
rebuilt=${3:-}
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
# Every error and warning fixed or overridden in the package with its reason.
check "lintian finds no error or warning" sh -c "lintian --fail-on error,warning '$deb' >'$work/lintian' 2>&1 || { cat '$work/lintian'; exit 1; }"
if [ -n "$rebuilt" ]; then
    check "a second build of the same commit in another clone gives the same bytes" cmp "$deb" "$rebuilt"
fi

root="$work/root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/tavrin usr/bin/tavrinctl usr/lib/tavrin/tavrin usr/lib/tavrin/skins/Frame_common.bmp \
    usr/share/tavrin/config/Lan_EN.txt usr/share/tavrin/config/Lan.txt usr/lib/udev/rules.d/70-tavrin.rules \
    usr/share/applications/tavrin.desktop usr/share/icons/hicolor/48x48/apps/tavrin.png \
    usr/share/icons/hicolor/256x256/apps/tavrin.png usr/share/man/man1/tavrin.1.gz usr/share/man/man1/tavrinctl.1.gz \
    usr/share/bash-completion/completions/tavrinctl usr/share/doc/tavrin/README.md \
    usr/share/doc/tavrin/copyright usr/share/doc/tavrin/changelog.gz usr/share/lintian/overrides/tavrin \
    usr/lib/systemd/user/tavrin.service usr/share/metainfo/example.tavrin.Tavrin.metainfo.xml \
    usr/share/gnome-shell/extensions/tavrin-focus@example.tavrin/metadata.json \
    usr/share/gnome-shell/extensions/tavrin-focus@example.tavrin/extension.js; do
    check "the package holds /$file" test -e "$root/$file"
done
check "bin/tavrin leads to the program beside its skins" test "$(readlink "$root/usr/bin/tavrin")" = ../lib/tavrin/tavrin
# Fortify, stack protector, relro, bind-now, PIE. (Control flow protection
# needs C start files built with it; Debian 12's are not.)
check "both binaries are hardened" sh -c "hardening-check --nocfprotection '$root/usr/lib/tavrin/tavrin' '$root/usr/bin/tavrinctl' >'$work/hardening' || { cat '$work/hardening'; exit 1; }"
check "the source folder is not named in the binaries" \
    sh -c "! grep -l -a -F '$(cd "$(dirname "$0")/.." && pwd)' '$root/usr/lib/tavrin/tavrin' '$root/usr/bin/tavrinctl'"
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
    sh -c "for page in '$root'/usr/share/man/man1/*.1.gz; do zcat \"\$page\" | groff -man -Tutf8 -ww -z 2>&1 | grep . && exit 1; done; exit 0"
check "the man pages carry the version" sh -c "zcat '$root/usr/share/man/man1/tavrinctl.1.gz' |
    grep -q 'Tavrin $("$root/usr/bin/tavrinctl" --version | cut -d' ' -f2)'"
check "the Debian changelog's newest entry is the package's version" \
    sh -c "zcat '$root/usr/share/doc/tavrin/changelog.gz' | head -1 | grep -q '^tavrin ($(dpkg-deb --field "$deb" Version)) '"

# The RPM: the same files where the .deb has them (less what only Debian
# asks for), its dependencies, scriptlets, and no folder of the system's.
(cd "$root" && find . ! -type d | sed 's|^\.||' | grep -v -e '^/usr/share/lintian/' -e '^/usr/share/doc/tavrin/copyright$' \
    -e '^/usr/share/doc/tavrin/changelog.gz$' | sort) >"$work/deb-files"
rpm -qp --qf '[%{FILEMODES:perms} %{FILENAMES}\n]' "$rpm" >"$work/rpm-entries" 2>"$work/rpm-err"
grep -v '^d' "$work/rpm-entries" | cut -d' ' -f2- | grep -v '^/usr/lib/.build-id/' | sort >"$work/rpm-files"
check "the RPM holds the same files in the same places" diff "$work/deb-files" "$work/rpm-files"
check "the RPM owns only its own folders" \
    sh -c "grep '^d' '$work/rpm-entries' | cut -d' ' -f2- | grep -v -e '^/usr/lib/tavrin' -e '^/usr/share/tavrin' \
        -e '^/usr/share/doc/tavrin\$' -e '^/usr/share/gnome-shell/extensions/tavrin-focus@example.tavrin\$' \
        -e '^/usr/lib/.build-id' | grep . && exit 1; exit 0"
rpm -qpR "$rpm" >"$work/rpm-requires" 2>>"$work/rpm-err"
check "the RPM requires Qt 6 Widgets, libudev and udevadm" \
    sh -c "grep -qx 'libQt6Widgets.so.6()(64bit)' '$work/rpm-requires' && grep -qx 'libudev.so.1()(64bit)' '$work/rpm-requires' &&
           grep -qx '/usr/bin/udevadm' '$work/rpm-requires'"
rpm -qp --scripts "$rpm" >"$work/rpm-scripts" 2>>"$work/rpm-err"
check "the RPM reloads the udev rules when installed and when removed" \
    sh -c "sed -n '/^postinstall/,/^postuninstall/p' '$work/rpm-scripts' | grep -q 'udevadm control --reload-rules' &&
           sed -n '/^postuninstall/,\$p' '$work/rpm-scripts' | grep -q 'udevadm control --reload-rules'"
# Installed into an empty root with its own database (the libraries it asks
# for are Fedora's and openSUSE's names, so not checked here), every file as packed.
rpmroot="$work/rpmroot"
check "the RPM installs into an empty root and every file checks out" \
    sh -c "rpm --root '$rpmroot' --initdb && rpm --root '$rpmroot' -i --nodeps --noscripts '$rpm' 2>>'$work/rpm-err' &&
           rpm --root '$rpmroot' -V --nodeps tavrin && test -x '$rpmroot/usr/lib/tavrin/tavrin'"
check "its name, version and licence" \
    test "$(rpm -qp --qf '%{NAME} %{VERSION} %{LICENSE}' "$rpm")" = "tavrin $(dpkg-deb --field "$deb" Version) LicenseRef-proprietary"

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
