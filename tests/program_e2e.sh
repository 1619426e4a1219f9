#!/usr/bin/env bash
# The real program on the virtual mouse under Xvfb: the window appears when
# the mouse permits it and not otherwise, a second start hands over and
# ends, the mouse's own change reaches the profile, and SIGTERM ends the
# program with its pending save written. Run inside xvfb-run.
set -u
program=${TAVRIN:?set TAVRIN to the tavrin binary}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
source "$(dirname "$0")/harness.sh"
window_shown() { xdotool search --onlyvisible --name '^Tavrin$' >/dev/null 2>&1; }
shown() { test -n "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)"; }
gone() { ! shown "$1"; }
# Screenshots of the window in each state go to ARTIFACTS (CTest sets it).
ARTIFACTS=${ARTIFACTS:-$work/artifacts}
mkdir -p "$ARTIFACTS"
screenshot() { import -window root "$ARTIFACTS/$1.png" 2>/dev/null || true; }

# Starts the program in the background (pid in $pid). Under heavy load the
# X server can refuse a connection for a moment; a start that failed only
# for that is tried again, anything else counts.
launch() { # stderr-file command...
    local err=$1 attempt
    shift
    for attempt in 1 2 3; do
        "$@" 2>"$err" &
        pid=$!
        sleep 0.3
        if kill -0 "$pid" 2>/dev/null || ! grep -q 'could not connect to display' "$err"; then return 0; fi
        wait "$pid" 2>/dev/null
        echo "note: the X server refused a connection (attempt $attempt); starting again" >&2
    done
}

# Clicks the OK button of the attention box until the box has gone (a box
# that has just appeared on a loaded machine may not take the first click).
close_attention() {
    local attempt awid
    for attempt in 1 2 3; do
        awid=$(xdotool search --onlyvisible --name '^Attention$' 2>/dev/null | head -1)
        [ -z "$awid" ] && return 0
        # OK sits 22 pixels above the bottom (a box grows with its message).
        local h
        h=$(xwininfo -id "$awid" | awk '/Height:/ {print $2}')
        xdotool mousemove --window "$awid" 274 $((h - 22)) sleep 0.1 click 1
        wait_for 2 gone Attention && return 0
    done
    return 1
}

# A run on the virtual mouse with its trace in $trace, once the window shows
# (its id in $wid).
start_run() { # name
    trace="$work/trace-$1"
    launch "$work/err-$1" env TAVRIN_TRACE="$trace" "$program" --virtual-mouse
    check "the $1 run shows its window" wait_for 5 window_shown
    wid=$(xdotool search --onlyvisible --name '^Tavrin$' | head -1)
    sleep 0.5
}

export XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# The checks below count the reports of each click in the whole trace: in
# the data folders of those runs the program does not put the whole profile
# on the mouse at its start (the resync suite tests that).
ctl=${TAVRINCTL:-$(dirname "$program")/tavrinctl}
no_resync() { "$ctl" settings resync off || echo "FAIL: tavrinctl settings resync off"; }
no_resync
fifo="$work/control"
launch "$work/err" env TAVRIN_TRACE="$work/trace" "$program" --virtual-mouse --virtual-mouse-control="$fifo"
check "the mouse is asked for its information" wait_for 5 grep -q ' < 0C 01 20 ' "$work/trace"
check "the window appears when the mouse permits it" wait_for 5 window_shown
"$program" --virtual-mouse >/dev/null 2>&1
check "a second start hands over and ends" test $? = 0
check "the first copy still runs" kill -0 "$pid"
echo "dpi 3 4" >"$fifo"
check "the mouse's change report is read" wait_for 5 grep -q ' i 05 06 00 04 03' "$work/trace"
osd_shown() { xdotool search --onlyvisible --name '^Tavrin display$' >/dev/null 2>&1; }
check "the on-screen display appears" wait_for 2 osd_shown
check "the on-screen display is still there after 0.8 s" sh -c 'sleep 0.8; xdotool search --onlyvisible --name "^Tavrin display\$" >/dev/null'
check "the on-screen display goes after about 1.8 s" wait_for 3 sh -c '! xdotool search --onlyvisible --name "^Tavrin display\$" >/dev/null 2>&1'
sleep 0.5
check "the mouse's change is not sent back" sh -c "! grep -q ' > 0C 01 0[4-9A-F] ' '$work/trace'"

# Clicks on the window (scale 1: design pixels are window pixels).
wid=$(xdotool search --onlyvisible --name '^Tavrin$' | head -1)
# After each change the progress box holds the window for about half a
# second; a click waits until it has gone.
progress_gone() { ! xdotool search --onlyvisible --name '^Applying settings' >/dev/null 2>&1; }
click() {
    wait_for 5 progress_gone
    xdotool mousemove --window "$wid" "$1" "$2" sleep 0.1 click 1 sleep 0.3
}
click 922 231 # the enable box of DPI level 2
check "a click on a DPI level's box sends exactly one 0x05 report" \
    wait_for 3 sh -c "test \$(grep -c ' > 0C 01 05 ' '$work/trace') = 1"
click 977 485  # open the polling-rate section (the lighting section closes)
screenshot polling-section
click 1013 446 # 500 Hz
check "choosing 500 Hz sends 0x07 with 2" wait_for 3 grep -q ' > 0C 01 07 00 .. 01 01 02 ' "$work/trace"

# The function menu of button 1: "Disable" would leave no left click, so it
# is refused and nothing is sent.
click 163 92
click 323 424
sleep 0.5
check "the only left-click button cannot be reassigned" sh -c "! grep -q ' > 0C 01 04 ' '$work/trace'"
check "the refusal is told in an attention box" wait_for 3 sh -c "test -n \"\$(xdotool search --onlyvisible --name '^Attention\$' 2>/dev/null)\""
check "its OK button closes the attention box" close_attention
# Button 2 becomes the middle button: one 0x04 report for device position 1.
click 163 122
click 323 168
check "a function from the menu sends one 0x04 report" \
    wait_for 3 sh -c "test \$(grep -c ' > 0C 01 04 00 .. 01 04 01 10 04 00 ' '$work/trace') = 1"

# Switching to the second profile through the profile list sends what differs.
click 70 710  # the profile list
click 136 581 # its second profile
check "switching profile sends the differences" \
    wait_for 3 grep -q ' > 0C 01 04 00 .. 01 04 01 10 02 00 ' "$work/trace"

# tavrinctl while the program runs: a profile switch goes to the program,
# which switches as its profile list does; what would change its files or
# talk to its mouse is refused.
"$ctl" profile switch 1 2>/dev/null
check "tavrinctl's profile switch is taken by the program" test $? = 0
check "which sends the first profile's button again" \
    wait_for 3 sh -c "test \$(grep -c ' > 0C 01 04 00 .. 01 04 01 10 04 00 ' '$work/trace') = 2"
"$ctl" profile switch 2 2>/dev/null
check "and switches back to the second profile" \
    wait_for 3 sh -c "test \$(grep -c ' > 0C 01 04 00 .. 01 04 01 10 02 00 ' '$work/trace') = 2"
"$ctl" profile switch 4 2>"$work/ctl-err"
check "a hidden profile is refused with the program's reason" \
    sh -c "test $? = 2 && grep -q 'profile 4 is hidden' '$work/ctl-err'"
"$ctl" profile reset 2 2>"$work/ctl-err"
check "a command that would change the program's files is refused (status 3)" \
    sh -c "test $? = 3 && grep -q 'the program is running' '$work/ctl-err'"
"$ctl" apply 2>/dev/null
check "a command that would talk to the program's mouse is refused (status 3)" test $? = 3
env -u XDG_RUNTIME_DIR "$ctl" profile reset 2 2>"$work/ctl-err"
check "also from an environment without the runtime folder (cron, su, ssh)" \
    sh -c "test $? = 3 && grep -q 'the program is running' '$work/ctl-err'"
current_is_second() { # as tavrinctl --json reads the program's files
    test "$("$ctl" --json profile list |
        python3 -c 'import json, sys; print([p["index"] for p in json.load(sys.stdin) if p["current"]])')" = "[1]"
}
check "a switch through the program is in the files at once" current_is_second
"$ctl" --json info >"$work/info" 2>"$work/ctl-err"
check "info while the program runs is its last answer from the mouse" \
    sh -c "test $? = 0 && python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); sys.exit(not (d[\"battery\"] == 80 and d[\"sensor\"] == \"0x3395\" and d[\"show\"]))' '$work/info'"
check "the tray tooltip shows the virtual mouse's battery" \
    sh -c "'$ctl' status | grep -qx 'Tavrin - Battery: 80%'"

# Automatic switching by process: a rule added through the running program
# takes effect at once; the game's start switches to its profile (the switch
# goes out as a choice in the profile list does), its end switches back.
cp "$(command -v sleep)" "$work/tavringame"
# tavrin.ini edited by hand while the program runs: kept by the program's edit.
ini="$XDG_CONFIG_HOME/TavrinData20240528B/config/tavrin.ini"
iconv -f UTF-16 -t UTF-8 "$ini" | sed 's/^BatteryLowPercent=.*/BatteryLowPercent=30/' |
    { echo '; edited by hand'; cat; } | iconv -f UTF-8 -t UTF-16 >"$ini.new" && mv "$ini.new" "$ini"
"$ctl" auto add --process tavringame --profile 3 2>"$work/ctl-err"
check "auto add while the program runs goes through its channel" test $? = 0
check "the program's edit keeps a value and a comment written by hand meanwhile" \
    sh -c "iconv -f UTF-16 -t UTF-8 '$ini' | grep -qx 'BatteryLowPercent=30' && iconv -f UTF-16 -t UTF-8 '$ini' | grep -qx '; edited by hand'"
status_of() { "$ctl" --json status | python3 -c "import json, sys; d = json.load(sys.stdin); print(d['profile'], d['auto'])"; }
status_is() { test "$(status_of)" = "$1"; }
"$work/tavringame" 60 & game=$!
check "the game's start switches to its profile within 3 s" wait_for 3 status_is 'Profile 3 process|tavringame|3'
kill "$game"; wait "$game" 2>/dev/null
check "its end switches back to the profile chosen before" wait_for 3 status_is 'Profile 2 None'
"$ctl" auto remove 1 2>/dev/null
check "auto remove through the program" sh -c "test \"\$('$ctl' --json auto list | python3 -c 'import json, sys; print(len(json.load(sys.stdin)[\"rules\"]))')\" = 0"

# Input while reports go out is never lost. Two enable boxes (levels 4 and
# 5) clicked 0.25 s apart: both changes go out, and one report's pass shows
# no progress box.
count() { grep -c " > 0C 01 $1 " "$work/trace"; }
n=$(count 05)
xdotool mousemove --window "$wid" 994 231 click 1 sleep 0.25 mousemove --window "$wid" 1030 231 click 1
check "two enable boxes clicked 0.25 s apart send two 0x05 reports" wait_for 3 sh -c "test \$(grep -c ' > 0C 01 05 ' '$work/trace') = $((n + 2))"
toggled_4_then_5() { # the level mask of the last three 0x05 reports: level 4's bit, then level 5's
    grep ' > 0C 01 05 ' "$work/trace" | tail -3 | awk '{ print $11 }' |
        python3 -c 'import sys; m = [int(x, 16) for x in sys.stdin.read().split()]; sys.exit(not (m[0] ^ m[1] == 0x08 and m[1] ^ m[2] == 0x10))'
}
check "the first toggles level 4, the second level 5" toggled_4_then_5
check "a single report shows no progress box" progress_gone
# A long pass (a switch to the first profile: the progress box shows) and a
# click on the power dial while it goes out: the click goes out after it.
n=$(count 0B)
"$ctl" profile switch 1 2>/dev/null
xdotool mousemove --window "$wid" 96 602 click 1
check "the long pass shows the progress box" wait_for 2 sh -c "xdotool search --onlyvisible --name '^Applying settings' >/dev/null"
screenshot click-during-pass
check "a click on the power dial during the pass goes out" wait_for 5 sh -c "test \$(grep -c ' > 0C 01 0B ' '$work/trace') = $((n + 1))"
"$ctl" profile switch 2 2>/dev/null
wait_for 5 progress_gone
# Two hundred clients that connect and say nothing, with the program held
# to 128 descriptors: it keeps its channel (at most 16 clients at a time,
# each dropped after 2 s idle) and answers afterwards.
channel=$(find "$XDG_RUNTIME_DIR" -type s | head -1)
prlimit --pid "$pid" --nofile=128:128
python3 - "$channel" <<'PY' &
import socket, sys, time
held = []
for _ in range(200):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        s.connect(sys.argv[1])
        held.append(s)
    except OSError:
        pass
time.sleep(4)
PY
idlers=$!
sleep 3
check "with idle clients about, the program still answers" sh -c "'$ctl' status | grep -q 'Battery: 80%'"
check "and its channel is still there" test -S "$channel"
kill "$idlers" 2>/dev/null; wait "$idlers" 2>/dev/null

# Clients that would hold the channel or the program: one floods requests and
# never reads its answers, one sends 5,000 switches in one write, sixteen send
# a byte every 1.5 s. Each is dropped: the program's memory stays bounded and
# it answers at once afterwards.
rss_before=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
python3 - "$channel" <<'PY' &
import socket, sys, threading, time
def flood():
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(sys.argv[1])
    s.settimeout(0.2)
    end = time.time() + 4
    try:
        while time.time() < end:
            s.send(b"status\n" * 1000)
    except OSError:
        pass
def burst():
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect(sys.argv[1])
    try:
        s.sendall(b"profile 1\n" * 5000)
    except OSError:
        pass
    time.sleep(4)
def dribble():
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        s.connect(sys.argv[1])
        for _ in range(4):
            s.send(b"s")
            time.sleep(1.5)
    except OSError:
        pass
threads = [threading.Thread(target=f) for f in [flood, burst] + [dribble] * 14]
for t in threads: t.start()
for t in threads: t.join()
PY
abusers=$!
sleep 2.5
check "with a flooding, a bursting and dribbling clients about, the program answers" \
    sh -c "timeout 3 '$ctl' status | grep -q 'Battery: 80%'"
wait "$abusers" 2>/dev/null
rss_after=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
check "its memory stayed bounded (${rss_before} kB -> ${rss_after} kB)" test "$rss_after" -lt $((rss_before + 100000))
check "and it still answers afterwards" sh -c "'$ctl' status | grep -q 'Battery: 80%'"

kill -TERM "$pid"
wait "$pid"
check "SIGTERM ends the program cleanly" test $? = 0

# Copies started together (the login entry and the mouse's unit at once):
# one runs, the others hand over to it and end.
copies=()
for _ in 1 2 3 4 5 6; do
    "$program" --virtual-mouse >/dev/null 2>&1 &
    copies+=($!)
done
running() { local n=0 p; for p in "${copies[@]}"; do kill -0 "$p" 2>/dev/null && n=$((n + 1)); done; echo "$n"; }
one_runs() { test "$(running)" = 1; }
check "of six copies started together one runs" wait_for 20 one_runs
kill -TERM "${copies[@]}" 2>/dev/null
wait "${copies[@]}" 2>/dev/null
check "the current profile was saved" \
    sh -c "iconv -f utf-16 -t utf-8 '$XDG_CONFIG_HOME/TavrinData20240528B/config/config.ini' | grep -qx 'CurrentProfile=1'"
profile="$XDG_CONFIG_HOME/TavrinData20240528B/config/default0.psf"
check "the pending save holds the DPI mask" \
    sh -c "iconv -f utf-16 -t utf-8 '$profile' | grep -q 'DPIOffOnFlagValue=3D'"
check "the pending save holds the chosen rate" \
    sh -c "iconv -f utf-16 -t utf-8 '$profile' | grep -qx 'PollingRateName=500HZ'"
check "the active level followed the mouse and the boxes" \
    sh -c "iconv -f utf-16 -t utf-8 '$profile' | grep -q 'CurrentDPILevelValue=01'"

# A mouse that does not permit the window (asleep behind its receiver): the
# window stays hidden and after 2 s the attention box says why.
launch "$work/err2" "$program" --virtual-mouse=link=receiver,show=0
check "a sleeping mouse is told after 2 s" wait_for 5 sh -c "test -n \"\$(xdotool search --onlyvisible --name '^Attention\$' 2>/dev/null)\""
check "with the message of the asleep mouse" grep -q 'asleep or out of range' "$work/err2"
check "the window stays hidden without the mouse's permission" sh -c '! xdotool search --onlyvisible --name "^Tavrin$" >/dev/null 2>&1'
kill -TERM "$pid"
wait "$pid"

# The same on the cable: the mouse answers but keeps its settings window off.
launch "$work/err2b" "$program" --virtual-mouse=show=0
check "a mouse that keeps its window off is told after 2 s" wait_for 5 sh -c "test -n \"\$(xdotool search --onlyvisible --name '^Attention\$' 2>/dev/null)\""
check "with the message that the window opens once it permits it" grep -q 'switched its settings window off' "$work/err2b"
kill -TERM "$pid"
wait "$pid"

# A second run on a data folder of its own: the lighting section, the DPI
# value and colour dialogs, profiles, the factory reset and the unplugging
# of the last mouse.
export XDG_CONFIG_HOME="$work/config2"
no_resync
trace="$work/trace2"
launch "$work/err3" env TAVRIN_TRACE="$trace" "$program" --virtual-mouse --virtual-mouse-control="$work/control2"
check "the second run shows its window" wait_for 5 window_shown
wid=$(xdotool search --onlyvisible --name '^Tavrin$' | head -1)
sleep 0.5
screenshot main-initial
click 980 310 # the effect list
screenshot lighting-effect-list
click 980 358 # its second row: a single colour
check "choosing an effect sends one 0x08 report" wait_for 3 sh -c "test \$(grep -c ' > 0C 01 08 ' '$trace') = 1"
click 893 361 # the brightness slider (shown for this effect), its first step
check "the brightness slider sends another 0x08 report" wait_for 3 sh -c "test \$(grep -c ' > 0C 01 08 ' '$trace') = 2"
screenshot lighting-single-colour
click 898 432 # the single colour's slot: its colour is chosen in the colour dialog
check "a click on the single colour opens the colour dialog" wait_for 3 shown 'Colours'
pwid=$(xdotool search --onlyvisible --name '^Colours$' | head -1)
xdotool mousemove --window "$pwid" 120 150 sleep 0.1 click 1 sleep 0.2 # a colour of the picture
xdotool mousemove --window "$pwid" 425 260 sleep 0.1 click 1            # OK
check "the chosen single colour sends another 0x08 report" wait_for 3 sh -c "test \$(grep -c ' > 0C 01 08 ' '$trace') = 3"

click 886 140 # the DPI bar of level 1
check "a click on a DPI bar opens the DPI value dialog" wait_for 3 shown 'DPI Value'
screenshot dpi-value-dialog
xdotool key ctrl+a type 150
xdotool key Escape
sleep 0.3
check "Escape does not close the DPI value dialog" shown 'DPI Value'
dwid=$(xdotool search --onlyvisible --name '^DPI Value$' | head -1)
xdotool mousemove --window "$dwid" 384 120 sleep 0.1 click 1 # OK
check "its OK closes it" wait_for 3 gone 'DPI Value'
check "and sends one 0x05 report" wait_for 3 sh -c "test \$(grep -c ' > 0C 01 05 ' '$trace') = 1"

click 887 246 # the colour of DPI level 1
check "a click on a level's colour opens the colour dialog" wait_for 3 shown 'Colours'
screenshot colour-dialog
pwid=$(xdotool search --onlyvisible --name '^Colours$' | head -1)
xdotool mousemove --window "$pwid" 120 150 sleep 0.1 click 1 sleep 0.2 # a colour of the picture
xdotool mousemove --window "$pwid" 425 260 sleep 0.1 click 1            # OK
check "a picked colour sends one 0x06 report" wait_for 3 sh -c "test \$(grep -c ' > 0C 01 06 ' '$trace') = 1"

click 70 710  # the profile list
click 136 680 # its add row
check "the add row asks for a name" wait_for 3 shown 'New'
screenshot add-profile-dialog
xdotool type Travel
xdotool key Return
check "the new profile is shown" wait_for 3 sh -c "iconv -f utf-16 -t utf-8 '$XDG_CONFIG_HOME/TavrinData20240528B/config/config.ini' | grep -qx 'ProfileShowCount=4'"
check "under its name" wait_for 3 sh -c "iconv -f utf-16 -t utf-8 '$XDG_CONFIG_HOME/TavrinData20240528B/config/default3.psf' | grep -qx 'ProfileName=Travel'"

click 1074 710 # factory reset
check "the reset asks first" wait_for 3 shown 'Reset'
screenshot reset-dialog
rwid=$(xdotool search --onlyvisible --name '^Reset$' | head -1)
xdotool mousemove --window "$rwid" 294 120 sleep 0.1 click 1 # OK
check "a confirmed reset sends 0x0F" wait_for 3 grep -q ' > 0C 01 0F ' "$trace"
check "and shows the progress box" wait_for 2 shown 'Applying settings to the mouse…'
check "which closes by itself" wait_for 5 gone 'Applying settings to the mouse…'

click 977 545 # the performance header (the lighting section closes)
screenshot performance-section
click 977 335 # the lift-off header (the performance section closes)
screenshot liftoff-section
click 57 685 # the wake-up box: a change whose save is still pending
check "the wake-up box sends 0x0C" wait_for 3 grep -q ' > 0C 01 0C ' "$trace"
echo "unplug wired" >"$work/control2"
check "unplugging the last mouse ends the program" wait_for 5 sh -c "! kill -0 $pid 2>/dev/null"
wait "$pid"
check "with the pending save written" \
    sh -c "iconv -f utf-16 -t utf-8 '$XDG_CONFIG_HOME/TavrinData20240528B/config/default0.psf' | grep -qx 'MotionWakeup=1'"

# Colour slots of an effect that needs two colours (effect 6 comes only from
# profile files): a single click on one of the only two selected slots is
# refused; a double click opens the colour dialog and toggles nothing.
export XDG_CONFIG_HOME="$work/config6"
folder="$XDG_CONFIG_HOME/TavrinData20240528B/config"
launch "$work/err5" "$program" --virtual-mouse
wait_for 5 test -f "$folder/default4.psf"
kill -TERM "$pid"
wait "$pid"
python3 - "$folder/default0.psf" <<'EDIT'
import re, sys
path = sys.argv[1]
text = open(path, encoding="utf-16").read()
text = re.sub(r"^(\s*Lighting1ModeValue=).*$", r"\g<1>060000", text, count=1, flags=re.M)
def select(m):
    groups = m.group(2).split(";")
    groups[6] = "|".join(["01", "01"] + ["00"] * 8)
    return m.group(1) + ";".join(groups)
text = re.sub(r"^(\s*Lighting1ColorSelected=)(.*)$", select, text, count=1, flags=re.M)
open(path, "w", encoding="utf-16").write(text)
EDIT
no_resync
start_run colour-slot
screenshot lighting-colour-slots
click 898 432 # slot 1, one of the two selected
check "unselecting one of an effect's two colours is refused" wait_for 3 shown Attention
close_attention
check "and nothing is sent" sh -c "! grep -q ' > 0C 01 08 ' '$trace'"
wait_for 5 progress_gone
xdotool mousemove --window "$wid" 950 432 sleep 0.1 click --repeat 2 --delay 60 1 # slot 3, unselected
check "a double click on a colour slot opens the colour dialog" wait_for 3 shown Colours
sleep 0.5
check "and does not toggle the slot" sh -c "! grep -q ' > 0C 01 08 ' '$trace'"
cwid=$(xdotool search --onlyvisible --name '^Colours$' | head -1)
[ -n "$cwid" ] && xdotool mousemove --window "$cwid" 487 13 sleep 0.1 click 1 # its close button
check "its close button cancels it" wait_for 3 gone Colours

# The function editors: Ctrl+Shift+A for button 2, a fire key for button 3.
# Opens the shortcut editor from the function menu of the button whose row
# is at y (the editor's id in $swid).
open_shortcut_editor() { # button y
    click 163 "$2"
    click 324 $(($2 + 200)) # "Shortcut Key"
    check "button $1's shortcut row opens the shortcut editor" wait_for 3 shown 'Shortcut Key'
    swid=$(xdotool search --onlyvisible --name '^Shortcut Key$' | head -1)
}
open_shortcut_editor 2 122
if [ -n "$swid" ]; then
    xdotool key --clearmodifiers a sleep 0.2
    xdotool key Shift_L sleep 0.2 # a modifier alone changes nothing
    xdotool mousemove --window "$swid" 157 91 sleep 0.1 click 1 sleep 0.2 # Ctrl
    xdotool mousemove --window "$swid" 297 91 sleep 0.1 click 1 sleep 0.2 # Shift
    screenshot shortcut-editor
    xdotool mousemove --window "$swid" 294 120 sleep 0.1 click 1 # OK
fi
check "Ctrl+Shift+A goes to button 2 as 70 03 04" wait_for 3 grep -q ' > 0C 01 04 00 .. 01 04 01 70 03 04 ' "$trace"
click 163 151 # button 3's function menu
click 324 285 # "Fire Key"
check "the fire-key row opens the fire-key editor" wait_for 3 shown 'Fire Key'
fwid=$(xdotool search --onlyvisible --name '^Fire Key$' | head -1)
if [ -n "$fwid" ]; then
    screenshot fire-key-editor
    xdotool mousemove --window "$fwid" 294 120 sleep 0.1 click 1 # OK with 50 and 0
fi
check "the fire key 50/0 goes to button 3 as 30 32 00" wait_for 3 grep -q ' > 0C 01 04 00 .. 01 04 0. 30 32 00 ' "$trace"
# Key only: Ctrl ticked underneath is ignored, F5 alone goes to button 4.
open_shortcut_editor 4 179
if [ -n "$swid" ]; then
    xdotool mousemove --window "$swid" 157 91 sleep 0.1 click 1 sleep 0.2 # Ctrl
    xdotool mousemove --window "$swid" 28 91 sleep 0.1 click 1 sleep 0.2  # Key only
    xdotool key --clearmodifiers F5 sleep 0.2
    screenshot shortcut-editor-key-only
    xdotool mousemove --window "$swid" 294 120 sleep 0.1 click 1 # OK
fi
check "F5 with the key-only box goes to button 4 as 70 00 3E" \
    wait_for 3 grep -q ' > 0C 01 04 00 .. 01 04 0. 70 00 3E ' "$trace"
# A modifier without a key is a shortcut of its own: Alt for button 5.
open_shortcut_editor 5 208
if [ -n "$swid" ]; then
    xdotool mousemove --window "$swid" 227 91 sleep 0.1 click 1 sleep 0.2 # Alt
    xdotool mousemove --window "$swid" 294 120 sleep 0.1 click 1       # OK
fi
check "Alt alone goes to button 5 as 70 04 00" wait_for 3 grep -q ' > 0C 01 04 00 .. 01 04 0. 70 04 00 ' "$trace"
kill -TERM "$pid"
wait "$pid"

# A macro for a button: the selection window from the function menu.
export XDG_CONFIG_HOME="$work/config7"
folder="$XDG_CONFIG_HOME/TavrinData20240528B/config"
mkdir -p "$folder"
{ printf '\xff\xfe'; iconv -f utf-8 -t utf-16le "${TEST_DATA:-$(dirname "$0")/data}/small_library.mlf.txt"; } >"$folder/MacroLibraryFile.mlf"
{ printf '\xff\xfe'; printf '[Tavrin]\r\nAutoRule=game|3\r\n' | iconv -f utf-8 -t utf-16le; } >"$folder/tavrin.ini"
start_run macro
check "what the core reports reaches standard error, once (a rule it skips)" \
    test "$(grep -c "^tavrin: warning: .*tavrin.ini: AutoRule=game|3 is not a rule" "$work/err-macro")" = 1
click 163 122 # button 2's function menu
click 324 300 # "Macro"
check "the macro row opens the selection window" wait_for 3 shown Macros
mwid=$(xdotool search --onlyvisible --name '^Macros$' | head -1)
if [ -n "$mwid" ]; then
    xdotool mousemove --window "$mwid" 100 64 sleep 0.1 click 1 sleep 0.2 # the folder "Work"
    xdotool mousemove --window "$mwid" 264 344 sleep 0.1 click 1          # OK with a folder
    check "confirming a folder is refused" wait_for 3 shown Attention
    close_attention
    check "and the window stays" shown Macros
    xdotool mousemove --window "$mwid" 32 64 sleep 0.1 click 1 sleep 0.2 # the folder's icon opens it
    xdotool mousemove --window "$mwid" 100 84 sleep 0.1 click 1 sleep 0.2 # "Copy=Paste" inside it
    screenshot macro-selection
    xdotool mousemove --window "$mwid" 264 344 sleep 0.1 click 1 # OK
fi
check "the macro goes to button 2 with its slot and loop (90, mode 2 slot 1, count 5)" \
    wait_for 3 grep -q ' > 0C 01 04 00 .. 01 04 01 90 21 05 ' "$trace"
check "and its actions go to the mouse" wait_for 3 grep -q ' > 0C 01 0E ' "$trace"
kill -TERM "$pid"
wait "$pid"

# The macro manager: a new macro, "a" and "b" recorded with the time between
# them, a left click inserted; closing saves the library; the macro is then
# bound to button 2 and goes to the mouse.
export XDG_CONFIG_HOME="$work/config8"
folder="$XDG_CONFIG_HOME/TavrinData20240528B/config"
start_run manager
click 151 332 # "Macro Manager"
check "the macro manager opens" wait_for 3 shown Macros
gwid=$(xdotool search --onlyvisible --name '^Macros$' | head -1)
if [ -n "$gwid" ]; then
    xdotool mousemove --window "$gwid" 56 344 sleep 0.1 click 1 # New
    wait_for 3 shown 'Macro name:'
    xdotool type Typed
    xdotool key Return sleep 0.3
    xdotool mousemove --window "$gwid" 415 62 sleep 0.1 click 1 sleep 0.3 # Record
    xdotool key a sleep 0.15 key b sleep 0.3
    screenshot macro-manager-recording
    xdotool mousemove --window "$gwid" 415 62 sleep 0.1 click 1 sleep 0.3 # Stop
    check "stopping saves a and b with the time between the keys" wait_for 3 sh -c \
        "iconv -f utf-16 -t utf-8 '$folder/MacroLibraryFile.mlf' | grep -q '^AllAction=41000000030000..41800000030000..42000000030000..42800000000000'"
    xdotool mousemove --window "$gwid" 428 257 sleep 0.1 click 1 sleep 0.4 # the insert list
    xdotool mousemove --window "$gwid" 440 268 sleep 0.1 click 1 sleep 0.4 # a left click
    screenshot macro-manager
    xdotool mousemove --window "$gwid" 260 84 sleep 0.1 click --repeat 2 --delay 60 1 # the first delay
    check "a double click on a delay opens the delay editor" wait_for 3 shown 'Delay .ms.:'
    xdotool key ctrl+a type 300
    xdotool key Return sleep 0.3
    # Export the macro through the tree's context menu, then import it back
    # beside itself: its name is taken there.
    xdotool mousemove --window "$gwid" 100 64 sleep 0.1 click 3 sleep 0.4
    xdotool mousemove_relative 40 55 sleep 0.1 click 1 # "Export Macro"
    if wait_for 3 shown 'Export Macro'; then
        xdotool key ctrl+a type "$work/typed.mkf"
        xdotool key Return
    fi
    check "the macro file holds the edited delay and the inserted click" wait_for 3 sh -c \
        "iconv -f utf-16 -t utf-8 '$work/typed.mkf' | grep -q 'AllAction=410000000300012C41800000030000..42000000030000..42800000E000000003000032E0800000'"
    xdotool mousemove --window "$gwid" 100 250 sleep 0.1 click 3 sleep 0.4 # below the last row
    xdotool mousemove_relative 40 55 sleep 0.1 click 1 # "Import Macro"
    if wait_for 3 shown 'Import Macro'; then
        xdotool key ctrl+a type "$work/typed.mkf"
        xdotool key Return
    fi
    check "importing it beside itself is refused (the name is taken)" wait_for 3 shown Attention
    close_attention
    # Imported into a folder it is a macro of its own.
    xdotool mousemove --window "$gwid" 100 250 sleep 0.1 click 3 sleep 0.4 # below the last row
    xdotool mousemove_relative 40 33 sleep 0.1 click 1                      # "New Folder"
    if wait_for 3 shown 'Folder name:'; then
        xdotool type Saved
        xdotool key Return sleep 0.3
    fi
    xdotool mousemove --window "$gwid" 100 84 sleep 0.1 click 3 sleep 0.4 # the folder
    xdotool mousemove_relative 40 55 sleep 0.1 click 1                     # "Import Macro"
    if wait_for 3 shown 'Import Macro'; then
        xdotool key ctrl+a type "$work/typed.mkf"
        xdotool key Return sleep 0.3
    fi
    screenshot macro-manager-imported
    # Recorded again without the delays: the old actions go.
    xdotool mousemove --window "$gwid" 100 64 sleep 0.1 click 1 sleep 0.2 # "Typed"
    xdotool mousemove --window "$gwid" 375 91 sleep 0.1 click 1 sleep 0.2 # record delays off
    xdotool mousemove --window "$gwid" 415 62 sleep 0.1 click 1 sleep 0.3 # Record
    xdotool key a sleep 0.15 key b sleep 0.3
    xdotool key Pause sleep 0.3 # stops without the pointer, and is not recorded
    check "the Pause key stops the recording: only a and b, without delays, are kept" wait_for 3 sh -c \
        "iconv -f utf-16 -t utf-8 '$folder/MacroLibraryFile.mlf' | grep -q '^AllAction=4100000041800000420000004280000000000000'"
    xdotool mousemove --window "$gwid" 428 257 sleep 0.1 click 1 sleep 0.4 # the insert list
    xdotool mousemove --window "$gwid" 440 334 sleep 0.1 click 1           # a delay
    if wait_for 3 shown 'Delay .ms.:'; then
        xdotool key ctrl+a type 300
        xdotool key Return sleep 0.3
    fi
    xdotool mousemove --window "$gwid" 428 257 sleep 0.1 click 1 sleep 0.4 # the insert list
    xdotool mousemove --window "$gwid" 440 268 sleep 0.1 click 1 sleep 0.4 # a left click
    xdotool mousemove --window "$gwid" 512 10 sleep 0.1 click 1 # close
fi
check "closing the manager saves the keys, the inserted delay of 300 ms and the click" wait_for 3 sh -c \
    "iconv -f utf-16 -t utf-8 '$folder/MacroLibraryFile.mlf' | grep -q '^AllAction=410000004180000042000000428000000300012CE000000003000032E0800000'"
# The copy in the folder: its own identifier, the actions of the file.
macro_fields() { # indent: "identifier actions" of the macro "Typed" at that depth
    iconv -f utf-16 -t utf-8 "$folder/MacroLibraryFile.mlf" | tr -d '\r' | awk -v pre="$1" '
        $0 == pre "++++++++MacroItemName=Typed" { inside = 1; next }
        inside && index($0, pre "MacroKeyIndex=") == 1 { id = substr($0, index($0, "=") + 1) }
        inside && index($0, pre "AllAction=") == 1 { print id, substr($0, index($0, "=") + 1, 80); exit }'
}
imported_copy() {
    local original copy
    original=$(macro_fields "")
    copy=$(macro_fields "$(printf '\t')")
    [ -n "$copy" ] && [ "${copy%% *}" != "${original%% *}" ] &&
        [[ "${copy#* }" == 410000000300012C41800000030000??42000000030000??42800000E000000003000032E0800000 ]]
}
check "the macro imported into a folder has a new identifier and the file's actions" imported_copy
click 163 122 # button 2's function menu
click 324 300 # "Macro"
wait_for 3 shown Macros
mwid=$(xdotool search --onlyvisible --name '^Macros$' | head -1)
if [ -n "$mwid" ]; then
    xdotool mousemove --window "$mwid" 100 64 sleep 0.1 click 1 sleep 0.2 # "Typed"
    xdotool mousemove --window "$mwid" 264 344 sleep 0.1 click 1          # OK
fi
check "the recorded macro goes to button 2 (90, mode 2 slot 1, count 1)" \
    wait_for 3 grep -q ' > 0C 01 04 00 .. 01 04 01 90 21 01 ' "$trace"
check "with its actions in a macro data report" wait_for 3 grep -q ' > 0C 01 0E ' "$trace"
# The macro a button plays cannot be deleted.
click 151 332 # "Macro Manager"
if wait_for 3 shown Macros; then
    gwid=$(xdotool search --onlyvisible --name '^Macros$' | head -1)
    xdotool mousemove --window "$gwid" 100 64 sleep 0.1 click 1 sleep 0.2 # "Typed"
    xdotool mousemove --window "$gwid" 136 344 sleep 0.1 click 1          # Delete
    if wait_for 3 shown Attention; then # "Delete the selected item?": OK
        awid=$(xdotool search --onlyvisible --name '^Attention$' | head -1)
        # OK sits 22 pixels above the bottom (a box grows with its message).
        h=$(xwininfo -id "$awid" | awk '/Height:/ {print $2}')
        xdotool mousemove --window "$awid" 274 $((h - 22)) sleep 0.1 click 1 sleep 0.5
    fi
    refusal() { # another attention box than the question's
        local now
        now=$(xdotool search --onlyvisible --name '^Attention$' 2>/dev/null | head -1)
        test -n "$now" && test "$now" != "$awid"
    }
    check "deleting the macro a button plays is refused" wait_for 3 refusal
    close_attention
    # The count field takes at most 255; the count stays while the mode
    # without a count (toggle) is chosen.
    xdotool mousemove --window "$gwid" 430 200 sleep 0.1 click 1 sleep 0.2 # the count field
    xdotool key ctrl+a type 300
    sleep 0.3
    xdotool mousemove --window "$gwid" 375 149 sleep 0.1 click 1 sleep 0.2 # "Toggle on/off"
    screenshot macro-manager-toggle
    xdotool mousemove --window "$gwid" 512 10 sleep 0.1 click 1 # close
fi
check "and the macro is still in the library" wait_for 3 sh -c \
    "iconv -f utf-16 -t utf-8 '$folder/MacroLibraryFile.mlf' | grep -q '^++++++++MacroItemName=Typed'"
check "with the toggle mode and the count 300 turned into 255" sh -c \
    "iconv -f utf-16 -t utf-8 '$folder/MacroLibraryFile.mlf' | tr -d '\r' | grep -A6 '^++++++++MacroItemName=Typed' | tr '\n' ' ' | grep -q 'MacroKeyLoopType=4 MacroKeyLoopNum=255'"
check "and the button's macro goes again to the mouse in that mode (90 41 00)" \
    wait_for 3 grep -q ' > 0C 01 04 00 .. 01 04 01 90 41 00 ' "$trace"
kill -TERM "$pid"
wait "$pid"

# A macro library that cannot be read whole: the user is told in an attention box.
export XDG_CONFIG_HOME="$work/config5"
mkdir -p "$XDG_CONFIG_HOME/TavrinData20240528B/config"
printf '\xff\xfe' >"$XDG_CONFIG_HOME/TavrinData20240528B/config/MacroLibraryFile.mlf"
printf '[MacroLibrary]\nMacroKeyIndex=4\nthis is not a library line\n' | iconv -f utf-8 -t utf-16le \
    >>"$XDG_CONFIG_HOME/TavrinData20240528B/config/MacroLibraryFile.mlf"
launch "$work/err5" "$program" --virtual-mouse
check "a damaged macro library is told in an attention box" wait_for 5 shown Attention
kill -TERM "$pid"
wait "$pid"

# With a system tray: the battery icon and its tooltip for a low, charging
# battery (the virtual mouse answers 12 % while charging).
if command -v trayer >/dev/null; then
    export XDG_CONFIG_HOME="$work/config9"
    trayer --align right --widthtype request --height 32 --transparent false --tint 0x202020 2>/dev/null &
    tray=$!
    sleep 1
    launch "$work/err9" "$program" --virtual-mouse=battery=12,charge=1
    check "the tray tooltip shows a charging battery" \
        wait_for 5 sh -c "'$ctl' status | grep -qx 'Tavrin - Battery: 12% (charging)'"
    sleep 1
    screenshot tray-battery
    kill -TERM "$pid"
    wait "$pid"
    kill "$tray" 2>/dev/null
    wait "$tray" 2>/dev/null
fi

# Battery notifications through the desktop's notification service (faked
# on a private session bus): a low battery is told once at the first answer;
# a healthy one never, not even for the placeholder shown before the answer.
if [ -n "${FAKE_NOTIFICATIONS:-}" ] && command -v dbus-run-session >/dev/null; then
    export XDG_CONFIG_HOME="$work/config10"
    notices="$work/notices"
    : >"$notices"
    dbus-run-session -- bash -c '
        wait_for() { local n=$(($1 * 10)); shift; while ((n-- > 0)); do "$@" && return 0; sleep 0.1; done; return 1; }
        "$1" "$2" >"$2.ready" & fake=$!
        wait_for 5 grep -q ready "$2.ready"
        "$3" --virtual-mouse=battery=12,charge=0 & pid=$!
        wait_for 10 test -s "$2"
        sleep 1
        kill -TERM $pid; wait $pid
        "$3" --virtual-mouse=battery=80 & pid=$!
        sleep 3
        kill -TERM $pid; wait $pid
        kill $fake; wait $fake' _ "$FAKE_NOTIFICATIONS" "$notices" "$program" >/dev/null 2>&1
    check "a low battery gives one notification, a healthy one none" test "$(wc -l <"$notices")" = 1
    check "the notification tells the level" \
        grep -qx 'Mouse battery low|The battery is at 12%. Charge the mouse soon.|1' "$notices"
    # Asked to show its window (a second start, as the tray's Open) while the
    # mouse does not permit it: the program says why instead of nothing.
    export XDG_CONFIG_HOME="$work/config11"
    : >"$notices"
    dbus-run-session -- bash -c '
        wait_for() { local n=$(($1 * 10)); shift; while ((n-- > 0)); do "$@" && return 0; sleep 0.1; done; return 1; }
        "$1" "$2" >"$2.ready" & fake=$!
        wait_for 5 grep -q ready "$2.ready"
        "$3" --virtual-mouse=show=0 & pid=$!
        sleep 3
        "$3" --virtual-mouse=show=0
        wait_for 5 test -s "$2"
        kill -TERM $pid; wait $pid
        kill $fake; wait $fake' _ "$FAKE_NOTIFICATIONS" "$notices" "$program" >/dev/null 2>&1
    check "Open while the mouse does not permit the window tells why" \
        grep -q '^The mouse does not permit the settings window now|The mouse has switched its settings window off' "$notices"
    # KDE Plasma on Wayland: the program loads a script into KWin (faked
    # here) that calls it over the bus with the activated window; the calls
    # are made here as the script makes them. A rule's switch and the switch
    # back are notified (notifications on); the script is unloaded at the end.
    export XDG_CONFIG_HOME="$work/config12"
    : >"$notices"
    kwin="$work/kwin"
    : >"$kwin"
    "$ctl" auto add --window tavrinedit --profile 3 >/dev/null 2>&1
    "$ctl" auto notify on >/dev/null 2>&1
    cat >"$work/kwin-session.sh" <<'SESSION'
wait_for() { local n=$(($1 * 10)); shift; while ((n-- > 0)); do "$@" && return 0; sleep 0.1; done; return 1; }
fake_notifications=$1 notices=$2 fake_kwin=$3 kwin=$4 ctl=$5 program=$6
profile_is() { test "$("$ctl" --json status | python3 -c 'import json, sys; print(json.load(sys.stdin)["profile"])')" = "$1"; }
"$fake_notifications" "$notices" >"$notices.ready" & fake=$!
"$fake_kwin" "$kwin" >"$kwin.ready" & kwin_pid=$!
wait_for 5 grep -q ready "$notices.ready"
wait_for 5 grep -q ready "$kwin.ready"
XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE "$program" --virtual-mouse & pid=$!
wait_for 10 grep -q '^run ' "$kwin"
script=$(sed -n 's/^load \([^ ]*\) tavrin-focus$/\1/p' "$kwin" | head -1)
cp "$script" "$kwin.js"
service=$(grep -o 'callDBus("[^"]*"' "$kwin.js" | cut -d'"' -f2 | head -1)
activated() {
    dbus-send --session --print-reply --dest="$service" /FocusWatch example.tavrin.Tavrin.FocusWatch.Activated \
        string:"$1" string:"$2" >/dev/null
}
activated tavrinedit TavrinEdit
wait_for 5 profile_is 'Profile 3' && echo switched >>"$kwin.result"
activated tavrin tavrin
wait_for 5 profile_is 'Profile 1' && echo back >>"$kwin.result"
kill -TERM $pid; wait $pid
kill $fake $kwin_pid; wait $fake $kwin_pid
SESSION
    dbus-run-session -- bash "$work/kwin-session.sh" "$FAKE_NOTIFICATIONS" "$notices" "$FAKE_KWIN" "$kwin" "$ctl" \
        "$program" >/dev/null 2>&1
    check "the KWin script is loaded and run" grep -q '^run /Scripting/Script7$' "$kwin"
    check "the script follows the activated window and calls the program" \
        grep -q 'workspace.windowActivated || workspace.clientActivated' "$kwin.js"
    check "a window KWin activates switches to its rule's profile" grep -qx switched "$kwin.result"
    check "our own window activated: back to the profile chosen before" grep -qx back "$kwin.result"
    check "the script is unloaded when the program ends" test "$(grep -c '^unload tavrin-focus$' "$kwin")" -ge 2
    check "the rule's switch is notified" grep -q '^Mouse profile switched|Profile 3: tavrinedit has the focus|' "$notices"
    check "and the switch back" grep -q '^Mouse profile switched|Profile 1: back: no rule applies|' "$notices"
fi

# A switch whose save fails (config.ini cannot be replaced: a folder stands
# in its place, which stops root too): tavrinctl is told and exits 2, and the
# window says it once in an attention box.
export XDG_CONFIG_HOME="$work/config7"
folder="$XDG_CONFIG_HOME/TavrinData20240528B/config"
launch "$work/err7" "$program" --virtual-mouse
check "the save test's window appears" wait_for 10 window_shown
rm -f "$folder/config.ini" && mkdir -p "$folder/config.ini/kept"
"$ctl" profile switch 2 >"$work/out7" 2>"$work/ctl7"
status=$?
check "a switch that cannot be saved: tavrinctl exits 2" test "$status" = 2
check "saying it was switched but not saved" grep -q 'switched to profile 2, but it could not be saved' "$work/ctl7"
check "the window tells it in an attention box" wait_for 5 shown Attention
screenshot save-failed
kill -TERM "$pid"
wait "$pid"

# A home so deep that the channel's path is longer than a socket's 107 bytes,
# without XDG_RUNTIME_DIR: the program still listens and tavrinctl reaches it.
deep="$work/config8"
while [ ${#deep} -lt 140 ]; do deep="$deep/a-deep-folder"; done
mkdir -p "$deep"
(
    export XDG_CONFIG_HOME="$deep"
    unset XDG_RUNTIME_DIR
    launch "$work/err8" "$program" --virtual-mouse
    check "a deep home: the window appears" wait_for 10 window_shown
    check "a deep home: tavrinctl reaches the program" sh -c "'$ctl' status | grep -q 'Battery: 80%'"
    check "a deep home: the program says nothing of its channel" sh -c "! grep -q 'cannot listen' '$work/err8'"
    kill -TERM "$pid"
    wait "$pid"
    echo "$passed $failures" >"$work/deep-counts"
)
read -r passed failures <"$work/deep-counts"

# A 45 KB language text in the tooltip: `status` still answers, cut to what a
# client reads, at a whole character.
export XDG_CONFIG_HOME="$work/config9"
lan="$XDG_CONFIG_HOME/TavrinData20240528B/config/Lan_EN.txt"
launch "$work/err9" "$program" --virtual-mouse
wait_for 10 test -f "$lan"
kill -TERM "$pid"
wait "$pid"
python3 - "$lan" <<'LONG'
import re, sys
path = sys.argv[1]
text = open(path, encoding="utf-16").read()
text = re.sub(r"^310=.*$", "310=" + "Batterie é " * 4100, text, count=1, flags=re.M)
open(path, "w", encoding="utf-16").write(text)
LONG
launch "$work/err9" "$program" --virtual-mouse
check "a long language text: the window appears" wait_for 10 window_shown
"$ctl" status >"$work/out9" 2>"$work/ctl9"
status=$?
check "a long language text: status answers" test "$status" = 0
check "cut to at most 4000 bytes of whole characters" \
    sh -c "test \$(wc -c <'$work/out9') -le 4001 && iconv -f UTF-8 -t UTF-8 '$work/out9' >/dev/null"
kill -TERM "$pid"
wait "$pid"

# The Performance section's box for putting the whole profile on the mouse
# at the start, on a re-plug and after a resume (on in a new data folder): a
# click on its text turns it off in tavrin.ini, another back on.
export XDG_CONFIG_HOME="$work/config13"
start_run performance
resync_in_file() { iconv -f UTF-16 -t UTF-8 "$XDG_CONFIG_HOME/TavrinData20240528B/config/tavrin.ini" | grep -qx "ResyncMouse=$1"; }
click 977 545 # the Performance header
screenshot performance-section
click 900 470 # the box's text
check "the box's click turns the setting off in tavrin.ini" wait_for 3 resync_in_file 0
check "tavrinctl reads it" test "$("$ctl" settings resync)" = off
click 900 470
check "another click turns it on again" wait_for 3 resync_in_file 1
kill -TERM "$pid"
wait "$pid"

# No mouse at all (the machine's own devices; a test machine has none of ours).
if ! ls /dev/hidraw* >/dev/null 2>&1; then
    export XDG_CONFIG_HOME="$work/config3"
    launch "$work/err4" "$program"
    check "with no mouse the attention box says so after 2 s" wait_for 5 shown Attention
    check "with the message of the missing mouse" grep -q 'No mouse was found' "$work/err4"
    kill -TERM "$pid"
    wait "$pid"
fi

echo "program: $passed passed, $failures failed"
test "$failures" = 0
