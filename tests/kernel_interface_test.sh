#!/usr/bin/env bash
# The Linux layer against the real libudev on an emulated kernel: kernel_mouse
# lays out the mouse's hidraw nodes (umockdev), answers their feature ioctls
# and writes input reports; tavrinctl, and the program where this build has
# it, run on top. Checks enumeration, the bytes and pacing of a whole apply,
# what a refused or vanished node does, a node the user may not open, and for
# the program: the first query, hot-plug, an input report, and a pass that
# lost reports being sent again.
set -u
ctl=${TAVRINCTL:?set TAVRINCTL to the tavrinctl binary}
kmouse=${KERNEL_MOUSE:?set KERNEL_MOUSE to the kernel_mouse binary}
program=${TAVRIN:-}
source "$(dirname "$0")/harness.sh"
work=$(mktemp -d)
chmod 755 "$work"
ARTIFACTS=${ARTIFACTS:-$work/artifacts}
mkdir -p "$ARTIFACTS"
cleanup() {
    [ -n "${km_pid:-}" ] && kill "$km_pid" 2>/dev/null
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# A sanitizer's runtime must come before umockdev's preload library (only
# in kernel_mouse's environment: the test's own tools run without either).
asan=$(ldd "$ctl" | awk '/libasan/ {print $3}')
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

data="$work/data"
"$ctl" --data-dir "$data" profile list >/dev/null || { echo "tavrinctl cannot make its data folder"; exit 1; }
run() { # DEVICES FAULT -- tavrinctl arguments: status, out, err and the kernel's log
    local devices=$1 fault=$2
    shift 3
    rm -f "$work/klog"
    LD_PRELOAD=$asan $kmouse --devices "$devices" --log "$work/klog" ${fault:+--fail "$fault"} -- \
        "$ctl" --data-dir "$data" "$@" >"$work/out" 2>"$work/err"
    status=$?
}
sent() { awk '$3 == ">" {$1 = ""; $2 = ""; $3 = ""; sub(/^ +/, ""); print}' "$work/klog"; }
nodes_sent_to() { awk '$3 == ">" {print $2}' "$work/klog" | sort -u | tr '\n' ' '; }
state() { (cd "$data/config" && md5sum ./*); }

# Enumeration: whatever the node order, beside a keyboard and the mouse's own
# boot interface, the interfaces are told apart by their descriptors and the
# cable is preferred.
while IFS='|' read -r devices listing target; do
    run "$devices" "" -- devices
    check "devices [$devices]: status 0" test "$status" = 0
    check "devices [$devices]: the mouse's interfaces" test "$(cut -d' ' -f1-3 "$work/out" | tr '\n' ';')" = "$listing"
    run "$devices" "" -- info
    check "info [$devices]: answered" grep -qx 'show 1' "$work/out"
    check "info [$devices]: asked through $target" test "$(nodes_sent_to)" = "$target "
done <<'EOF'
wired|wired input /dev/hidraw0;wired feature /dev/hidraw1;|hidraw1
receiver|receiver input /dev/hidraw0;receiver feature /dev/hidraw1;|hidraw1
keyboard,receiver,wired,boot|receiver input /dev/hidraw1;receiver feature /dev/hidraw2;wired input /dev/hidraw3;wired feature /dev/hidraw4;wired other /dev/hidraw5;|hidraw4
boot,wired-feat,keyboard,receiver-feat,wired-in,receiver-in|wired other /dev/hidraw0;wired feature /dev/hidraw1;receiver feature /dev/hidraw3;wired input /dev/hidraw4;receiver input /dev/hidraw5;|hidraw1
EOF
run keyboard "" -- info
check "only another maker's keyboard: no mouse, exit 2" sh -c "test $status = 2 && grep -q 'no mouse found' '$work/err'"

# A whole apply through the ioctls: the same bytes as on the virtual mouse,
# and never two reports less than 60 ms apart.
run wired "" -- apply
check "apply through the kernel: status 0" test "$status" = 0
sent | tail -n +2 >"$work/kernel-bytes"
"$ctl" --data-dir "$data" --virtual --trace apply 2>/dev/null | awk '$2 == ">" {$1 = ""; $2 = ""; sub(/^ +/, ""); print}' |
    tail -n +2 >"$work/virtual-bytes"
check "apply: 13 reports after the query" test "$(wc -l <"$work/kernel-bytes")" = 13
check "apply: byte for byte what the virtual mouse gets" cmp -s "$work/kernel-bytes" "$work/virtual-bytes"
check "apply: at least 60 ms between reports" \
    awk '$3 == ">" || $3 == "!" { if (last != "" && $1 - last < 59) bad = 1; last = $1 } END { exit bad }' "$work/klog"

# Faults: a report refused once is sent again; the mouse gone or refusing
# for good is an error naming what did not arrive, and no file changes.
before=$(state)
while IFS='|' read -r what fault expect message args; do
    read -ra argv <<<"$args"
    run wired "$fault" -- "${argv[@]}"
    check "$what: exit $expect" test "$status" = "$expect"
    [ -n "$message" ] && check "$what: says '$message'" grep -q "$message" "$work/err"
    if [ "$expect" != 0 ]; then
        check "$what: no file changed" test "$(state)" = "$before"
    else
        check "$what: the mouse got all 13 reports" test "$(sent | tail -n +2 | wc -l)" = 13
    fi
done <<'EOF'
apply, unplugged after three reports (ENODEV)|5:ENODEV|2|did not get all of profile 1|apply
apply, EIO from the sixth report on|6:EIO|2|reports did not reach it|apply
apply, refused twice (EPIPE)|5:EPIPE|2|no file was changed|apply
apply, one EPIPE|5:EPIPE:once|0||apply
apply, one ETIMEDOUT|9:ETIMEDOUT:once|0||apply
apply, one EPROTO|16:EPROTO:once|0||apply
profile switch 2, unplugged mid-pass|4:ENODEV|2|did not get all of profile 2|profile switch 2
reset, refused by the mouse|2:EPROTO|2|factory reset did not reach the mouse|reset
info, the request refused|1:EIO|2|information request did not reach the mouse|info
EOF
"$ctl" --data-dir "$data" profile list >"$work/out"
check "after the failed switch profile 1 is still current" grep -q '^1  visible \*' "$work/out"

# A user without the udev rule: the nodes are there but closed to them.
if [ "$(id -u)" = 0 ]; then
    user=tavrin-kernel-test
    id "$user" >/dev/null 2>&1 || useradd --system --create-home --shell /bin/bash "$user" || exit 1
    mkdir -p "$work/bin" "$work/user"
    cp "$ctl" "$kmouse" "$work/bin/"
    [ -d "$(dirname "$ctl")/config" ] && cp -r "$(dirname "$ctl")/config" "$work/bin/"
    chmod -R a+rX "$work/bin"
    chown "$user" "$work/user"
    as_user() {
        runuser -u "$user" -- env -u XDG_RUNTIME_DIR HOME="$work/user" XDG_CONFIG_HOME="$work/user/config" \
            LD_PRELOAD="$asan" "$work/bin/kernel_mouse" --devices wired --deny-open -- "$work/bin/tavrinctl" "$@"
    }
    as_user info >"$work/out" 2>"$work/err"
    status=$?
    check "a node closed to the user: info exits 2" test "$status" = 2
    check "a node closed to the user: not 'no mouse' but permission" grep -q '/dev/hidraw' "$work/err"
    as_user doctor >"$work/out" 2>&1
    status=$?
    check "doctor: something needs the user (exit 3)" test "$status" = 3
    check "doctor names the node and the udev rule" sh -c "grep -q '/dev/hidraw' '$work/out' && grep -qi 'udev' '$work/out'"
    cp "$work/out" "$ARTIFACTS/doctor-without-rule.txt"
fi

# The program on the same kernel, under an X server.
if [ -n "$program" ] && command -v xvfb-run >/dev/null && command -v xdotool >/dev/null; then
    window_shown() { xdotool search --onlyvisible --name '^Tavrin$' >/dev/null 2>&1; }
    osd_shown() { xdotool search --onlyvisible --name '^Tavrin display$' >/dev/null 2>&1; }
    count_sent() { awk -v c="$1" '$3 == ">" && $6 == c' "$work/plog" | wc -l; }
    fifo="$work/control"
    mkfifo "$fifo"
    # Profile 2 differs from profile 1 in lift-off, debounce, power and wake-up.
    "$ctl" profile export 2 "$work/p2.psf" &&
        iconv -f UTF-16 -t UTF-8 "$work/p2.psf" |
        sed -e 's/^LiftDetectionHeight=.*/LiftDetectionHeight=1/' -e 's/^KeyDebounce=.*/KeyDebounce=8/' \
            -e 's/^PowerDownTime=.*/PowerDownTime=9/' -e 's/^MotionWakeup=.*/MotionWakeup=1/' |
        iconv -f UTF-8 -t UTF-16 >"$work/p2-changed.psf" &&
        "$ctl" profile import 2 "$work/p2-changed.psf" || echo "FAIL: profile 2 could not be changed"
    rm -f "$work/plog"
    # xvfb-run runs a shell that starts the kernel and the program on it; the
    # checks run here. The cable is laid out unplugged: it comes after the start.
    export work fifo kmouse program asan
    # Two `xvfb-run -a` starting at once (another test of the suite) can pick
    # the same display, and one of them fails: started again then.
    for attempt in 1 2 3; do
        xvfb-run -a -s "-screen 0 1920x1080x24" sh -c '
            LD_PRELOAD="$asan" "$kmouse" --devices wired --unplugged wired --log "$work/plog" --control "$fifo" -- \
                env TAVRIN_TRACE="$work/ptrace" "$program" >"$work/program.err" 2>&1 &
            echo $! >"$work/km.pid"
            echo "$XAUTHORITY" >"$work/xauthority"
            echo "$DISPLAY" >"$work/display"
            wait' &
        xvfb_pid=$!
        started() { test -s "$work/km.pid" || ! kill -0 "$xvfb_pid" 2>/dev/null; }
        wait_for 30 started
        test -s "$work/km.pid" && break
        echo "note: the X server did not start (attempt $attempt); starting again"
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    done
    km_pid=$(cat "$work/km.pid")
    wait_for 10 test -s "$work/display"
    DISPLAY=$(cat "$work/display") XAUTHORITY=$(cat "$work/xauthority")
    export DISPLAY XAUTHORITY
    to_mouse() { timeout 5 sh -c 'echo "$1" >"$0"' "$fifo" "$1" || echo "the kernel no longer reads its control FIFO"; }
    attention_shown() { xdotool search --onlyvisible --name '^Attention' >/dev/null 2>&1; }
    check "program: started without a mouse, it says so" wait_for 30 attention_shown
    import -window root "$ARTIFACTS/kernel-no-mouse.png" 2>/dev/null
    check "program: nothing is sent while no mouse is there" test ! -s "$work/plog"
    to_mouse "plug wired"
    check "program: the cable plugged in after the start is asked first" wait_for 30 grep -q ' > 0C 01 20 ' "$work/plog"
    check "program: the window appears once the mouse permits it" wait_for 10 window_shown
    check "program: and the start's 'no mouse' box has gone" wait_for 5 sh -c '! xdotool search --onlyvisible --name "^Attention" >/dev/null 2>&1'
    sleep 1
    import -window root "$ARTIFACTS/kernel-plugged-in.png" 2>/dev/null

    to_mouse "input wired 0506000403"
    check "program: an input report on the node reaches the link" wait_for 5 grep -q ' i 05 06 00 04 03' "$work/ptrace"
    check "program: and shows the display" wait_for 5 osd_shown
    import -window root "$ARTIFACTS/kernel-display.png" 2>/dev/null

    # A refused report on a profile switch: the program sends the whole
    # profile again once the mouse takes reports again.
    wait_for 5 sh -c '! xdotool search --onlyvisible --name "^Tavrin display\$" >/dev/null 2>&1'
    n_before=$(grep -c ' > ' "$work/plog")
    to_mouse "fail 1 EPIPE"
    "$ctl" profile switch 2 >"$work/out" 2>"$work/err"
    check "program: the switch through the program is taken" test $? = 0
    refused_twice() { test "$(grep -c ' ! ' "$work/plog")" -ge 2; }
    check "program: a report of the switch is refused (and tried again)" wait_for 5 refused_twice
    to_mouse "heal"
    sent_again() {
        awk '$3 == ">"' "$work/plog" | tail -n +$((n_before + 1)) >"$work/after"
        test "$(wc -l <"$work/after")" -ge 12 && grep -q '^[0-9]* hidraw[0-9]* > 0C 01 09 00 .. 01 02 01 ' "$work/after"
    }
    check "program: the whole profile goes again after the refusal" wait_for 10 sent_again
    cut -c1-60 "$work/plog" >"$ARTIFACTS/program-kernel-log.txt"

    # One EIO while the node stays: the handle counts as gone, so the pass is
    # sent again through a handle opened afresh.
    n_before=$(grep -c ' > ' "$work/plog")
    to_mouse "fail 1 EIO once"
    "$ctl" profile switch 1 >"$work/out" 2>"$work/err"
    eio_refused() { grep -q ' ! 5 ' "$work/plog"; }
    check "program: a report of the next switch gets EIO" wait_for 5 eio_refused
    profile1_again() {
        awk '$3 == ">"' "$work/plog" | tail -n +$((n_before + 1)) >"$work/after"
        test "$(wc -l <"$work/after")" -ge 12 && grep -q ' > 0C 01 09 00 .. 01 02 02 ' "$work/after"
    }
    check "program: after EIO the whole profile goes again" wait_for 10 profile1_again

    # The cable re-plugged at new node numbers while the program is paused
    # (as around a resume): it follows the mouse to the new nodes.
    prog_pid=$(pgrep -P "$km_pid" | head -1)
    old_node=$(awk '$3 == ">" {n = $2} END {print n}' "$work/plog")
    kill -STOP "$prog_pid"
    to_mouse "unplug wired"
    to_mouse "plug wired"
    sleep 0.7
    kill -CONT "$prog_pid"
    sleep 2
    check "program: still running after a re-plug at new nodes while paused" kill -0 "$prog_pid"
    "$ctl" profile switch 2 >"$work/out" 2>"$work/err"
    on_new_node() { awk -v old="$old_node" '$3 == ">" && $2 != old && $6 == "09"' "$work/plog" | grep -q .; }
    check "program: the next switch reaches the new node" wait_for 5 on_new_node
    # Profile 2 sleeps after 9 minutes and wakes on motion, profile 1 does not:
    # the switch puts power saving and wake-up on the mouse too.
    power_and_wake() {
        awk -v old="$old_node" '$3 == ">" && $2 != old' "$work/plog" >"$work/new-node"
        grep -q ' > 0C 01 0B 00 .. 01 02 09 ' "$work/new-node" && grep -q ' > 0C 01 0C 00 .. 01 01 01 ' "$work/new-node"
    }
    check "program: the switch sends power saving (0x0B) and wake-up (0x0C)" wait_for 5 power_and_wake
    to_mouse "input wired 0506000203"
    check "program: input reports are read from the new input node" wait_for 5 grep -q ' i 05 06 00 02 03' "$work/ptrace"

    # The cable pulled out: the program ends, as it promises.
    to_mouse "unplug wired"
    check "program: the last mouse gone ends the program" wait_for 10 sh -c "! kill -0 $km_pid 2>/dev/null"
    wait "$xvfb_pid" 2>/dev/null
    check "program: its X server has ended" sh -c "! kill -0 $xvfb_pid 2>/dev/null"
fi

echo "kernel interface: $passed passed, $failures failed"
test "$failures" = 0
