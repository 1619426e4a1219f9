#!/usr/bin/env bash
# Other users around. A data file this user cannot read (another user's, or
# mode 000) is reported with its path and reason, tavrinctl exits 2, and
# nothing is written over it. A socket another user plants in /tmp under
# the channel's old name neither stops the program nor fools tavrinctl.
# Needs root, to be two users: skipped (77) otherwise.
set -u
ctl=${TAVRINCTL:?set TAVRINCTL to the tavrinctl binary}
program=${TAVRIN:-} # the program, when this build has it
fixtures=$(cd "$(dirname "$0")/data" && pwd)
source "$(dirname "$0")/harness.sh"
if [ "$(id -u)" != 0 ]; then
    echo "skipped: needs root to act as another user"
    exit 77
fi
user=tavrin-other-test
id "$user" >/dev/null 2>&1 || useradd --system --create-home --shell /bin/bash "$user" || exit 1
work=$(mktemp -d)
chmod 755 "$work"
planted="/tmp/20210610 Mouse 33XX-0"
cleanup() {
    [ -n "${planter:-}" ] && kill "$planter" 2>/dev/null
    [ -n "${tavrin_pid:-}" ] && kill "$tavrin_pid" 2>/dev/null
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -f "$planted"
    rm -rf "$work"
}
trap cleanup EXIT
# tavrinctl with its language files, where the other user may run it (the
# build tree may lie in a folder only root can enter).
mkdir -p "$work/bin"
cp "$ctl" "$work/bin/"
[ -d "$(dirname "$ctl")/config" ] && cp -r "$(dirname "$ctl")/config" "$work/bin/"
chmod -R a+rX "$work/bin"
ctl="$work/bin/tavrinctl"
home="$work/home"
mkdir -p "$home"
chown "$user" "$home"
as_user() { runuser -u "$user" -- env -u XDG_RUNTIME_DIR HOME="$home" XDG_CONFIG_HOME="$home/config" "$@"; }
data="$home/data"
config="$data/config"
run_as_user() { # tavrinctl as the other user: status, stdout, stderr
    as_user "$ctl" --data-dir "$data" "$@" >"$work/out" 2>"$work/err"
    status=$?
}
# The user's own data: five profiles and a library of three macros.
{ printf '\xff\xfe'; iconv -f utf-8 -t utf-16le "$fixtures/small_library.mlf.txt"; } >"$work/set.mbf"
chmod 644 "$work/set.mbf"
run_as_user macro import-all "$work/set.mbf"
check "the user's library is filled" test "$status" = 0
snapshot() { (cd "$config" && ls -A | sort && md5sum ./*.mlf ./*.psf ./*.ini) >"$work/$1"; }
same_as() { snapshot now && cmp -s "$work/$1" "$work/now"; }

# Each data file in turn made unreadable for the user: every command exits
# 2 naming the file and why, and no file of the folder changes.
unreadable_case() { # NAME FILE HOW (root: root's 0600 file; mode: the user's own file, mode 000)
    local name=$1 file=$config/$2
    if [ "$3" = root ]; then chown root:root "$file" && chmod 600 "$file"; else chmod 000 "$file"; fi
    snapshot before
    run_as_user macro import "$work/set.mbf"
    check "$name: macro import exits 2" test "$status" = 2
    check "$name: the error names the file and the reason" grep -q "cannot read $file: Permission denied" "$work/err"
    run_as_user profile list
    check "$name: profile list exits 2" test "$status" = 2
    run_as_user profile reset 1
    check "$name: profile reset exits 2" test "$status" = 2
    check "$name: no file of the folder changed, none was added" same_as before
    check "$name: its mode is as it was" test "$(stat -c %a "$file")" = "$([ "$3" = root ] && echo 600 || echo 0)"
    chown "$user" "$file" && chmod 644 "$file"
}
unreadable_case "another user's library" MacroLibraryFile.mlf root
unreadable_case "a slot file of mode 000" default2.psf mode
unreadable_case "a settings file of mode 000" config.ini mode
run_as_user macro list
check "readable again, the library holds its three macros" test "$(grep -c . "$work/out")" -ge 3

# A socket planted in /tmp by another user under the name root's channel
# once had: it answers "ok" to anything and notes each connection.
rm -f "$planted"
runuser -u "$user" -- python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(8)
while True:
    c, _ = s.accept()
    open(sys.argv[2], "a").write("connected\n")
    c.sendall(b"ok everything is fine\n")
    c.close()
' "$planted" "$work/planted.log" 2>/dev/null &
planter=$!
check "the other user's socket is in /tmp" wait_for 5 test -S "$planted"
chmod 777 "$planted" 2>/dev/null
touch "$work/planted.log" && chmod 666 "$work/planted.log"
export HOME="$work/root-home" XDG_CONFIG_HOME="$work/root-home/config"
unset XDG_RUNTIME_DIR
"$ctl" status >"$work/out" 2>"$work/err"
check "tavrinctl status is not fooled: no program runs" sh -c "test $? = 2 && grep -q 'not running' '$work/err'"
"$ctl" --virtual profile switch 2 >"$work/out" 2>"$work/err"
check "profile switch goes to the mouse itself" sh -c "test $? = 0 && ! grep -q 'running program' '$work/err'"
if [ -n "$program" ] && command -v xvfb-run >/dev/null; then
    # The program's own pid (not xvfb-run's): ending it ends xvfb-run and its X server.
    xvfb-run -a sh -c 'echo $$ >"$0.pid"; exec "$1" --virtual-mouse=show=0' "$work/tavrin" "$program" \
        >"$work/tavrin.out" 2>&1 &
    xvfb_pid=$!
    wait_for 20 test -s "$work/tavrin.pid"
    tavrin_pid=$(cat "$work/tavrin.pid")
    channel_up() { test -S "$XDG_CONFIG_HOME/TavrinData20240528B/run/20210610 Mouse 33XX-0"; }
    check "the program listens in its own folder" wait_for 20 channel_up
    sleep 1
    check "the program still runs beside the planted socket" kill -0 "$tavrin_pid"
    check "its channel folder is private" test "$(stat -c %a "$XDG_CONFIG_HOME/TavrinData20240528B/run")" = 700
    "$ctl" status >"$work/out" 2>"$work/err"
    check "tavrinctl status reaches the real program" sh -c "test $? = 0 && test -s '$work/out'"
    kill "$tavrin_pid"
    wait "$xvfb_pid" 2>/dev/null
    check "the program and its X server have ended" sh -c "! kill -0 $tavrin_pid 2>/dev/null && ! kill -0 $xvfb_pid 2>/dev/null"
fi
check "nobody connected to the planted socket" test ! -s "$work/planted.log"

echo "other users: $passed passed, $failures failed"
test "$failures" = 0
