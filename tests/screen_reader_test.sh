#!/usr/bin/env bash
# The program as a blind user hears it: Orca (a real screen reader) on the
# accessibility bus, under a window manager on Xvfb, speaking through
# speech-dispatcher into a file (its generic module). Keys go to the window
# as a user presses them; what Orca says after each is read from that file
# (its debug log, "SPEECH OUTPUT" lines, is kept beside the screenshots).
# Orca's key echo is off (the keys' own names are noise here) and it says
# positions in lists ("3 of 16"), as users may set it. Run inside dbus-run-session and xvfb-run with a 1920x1080 screen.
set -u
program=${TAVRIN:?set TAVRIN to the tavrin binary}
source "$(dirname "$0")/harness.sh"
desktop_scratch
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export XDG_DATA_HOME="$work/data"

# speech-dispatcher with one module that writes each utterance to a file.
spoken="$work/spoken"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher/modules"
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
AddModule "file" "sd_generic" "file.conf"
DefaultModule file
AudioOutputMethod "alsa"
AudioALSADevice "null"
EOF
cat >"$XDG_CONFIG_HOME/speech-dispatcher/modules/file.conf" <<EOF
GenericExecuteSynth "echo \'\$DATA\' >> $spoken"
AddVoice "en" "MALE1" "en"
GenericLanguage "en" "en" "utf-8"
EOF

icewm >/dev/null 2>&1 &
check "the window manager runs" wait_for 5 sh -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"
"${ATSPI_BUS_LAUNCHER:-/usr/libexec/at-spi-bus-launcher}" --launch-immediately >/dev/null 2>&1 &
check "the accessibility bus runs" wait_for 5 sh -c "dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null"

prefs="$work/orca"
mkdir -p "$prefs"
printf 'import orca.settings\norca.settings.enableKeyEcho = False\norca.settings.enablePositionSpeaking = True\n' \
    >"$prefs/orca-customizations.py"
log="$work/orca.log"
orca -u "$prefs" --debug-file "$log" >"$work/orca.out" 2>&1 &
orca_pid=$!

# What Orca said, one utterance a line, from utterance N+1 on: as
# speech-dispatcher's module wrote it (Orca's debug file is written in
# blocks, late).
utterances() { cat "$spoken" 2>/dev/null; }
said_count() { utterances | wc -l; }
check "Orca starts and speaks" wait_for 30 grep -q "^Screen reader on.$" "$spoken"
said_since() { utterances | tail -n +"$(($1 + 1))"; }
said_match() { said_since "$1" | grep -Eq -- "$2"; }
said_line() { utterances | grep -qx -- "$1"; }
# Presses KEY and waits until Orca has said something matching PATTERN
# (extended regex); the utterances since the key are in $heard.
press_and_hear() { # KEY PATTERN [SECONDS]
    local mark rc
    mark=$(said_count)
    xdotool key --window "$wid" "$1"
    wait_for "${3:-5}" said_match "$mark" "$2"
    rc=$?
    heard=$(said_since "$mark")
    return $rc
}
# Tab until Orca says something matching PATTERN (at most once round the window).
tab_to() {
    for _ in $(seq 1 100); do
        press_and_hear Tab "$1" 1 && return 0
    done
    return 1
}

trace="$work/trace"
TAVRIN_TRACE="$trace" "$program" --virtual-mouse >/dev/null 2>"$work/err" &
check "the main window appears" wait_for 15 sh -c "xdotool search --onlyvisible --name '^Tavrin\$' >/dev/null"
wid=$(xdotool search --onlyvisible --name '^Tavrin$' | head -1)
check "Orca names the main window as a frame, not a dialog whose texts it reads out" wait_for 15 said_line 'Tavrin frame.'
check "and at once the focused control: button 1's function box" wait_for 10 said_line 'Button 1: Left Click combo box.'

screenshot screen-reader-start

check "Tab: the next function box says which button it sets" press_and_hear Tab '^Button 2: Right Click combo box\.$'
check "Space opens its menu on the current function, with the position" \
    press_and_hear space '^Right Click\.$'
check "  (position: $(echo "$heard" | tr '\n' ' '))" grep -Eq '^2 of [0-9]+\.$' <<<"$heard"
screenshot screen-reader-menu
check "Down speaks the next function" press_and_hear Down '^Middle Click\.$'
before=$(grep -c ' > 0C 01 04 ' "$trace")
check "Enter chooses it and Orca says the box's new function" press_and_hear Return '^Button 2: Middle Click combo box\.$'
check "  without reading out the window's texts ($(echo "$heard" | tr '\n' '|'))" test "$(echo "$heard" | wc -l)" -le 2
check "  and the mouse got it" wait_for 3 sh -c "test \$(grep -c ' > 0C 01 04 ' '$trace') -gt $before"
check "the next Tab says the next control" press_and_hear Tab '^Button 3: Middle Click combo box\.$'
check "  and only that ($(echo "$heard" | tr '\n' '|'))" test "$(echo "$heard" | wc -l)" = 1
# Down through the menu until a row that opens a sub-menu.
submenu_row_says_so() {
    press_and_hear space '^Middle Click\.$' || return 1
    for _ in $(seq 1 20); do
        press_and_hear Down '.' 2 || return 1
        if echo "$heard" | grep -q 'collapsed'; then
            xdotool key --window "$wid" Escape
            return 0
        fi
    done
    xdotool key --window "$wid" Escape
    return 1
}
check "a row that opens a sub-menu says so (collapsed)" submenu_row_says_so
sleep 1

check "Tab reaches the sleep dial, which says its minutes" tab_to '^Minutes before the mouse sleeps dial [0-9]+\.$'
minutes=$(echo "$heard" | grep -Eo 'dial [0-9]+' | grep -Eo '[0-9]+')
if [ "${minutes:-10}" -lt 10 ]; then next=$((minutes + 1)); key=Right; else next=$((minutes - 1)); key=Left; fi
check "an arrow on the dial speaks the new minutes ($minutes -> $next)" press_and_hear "$key" "^$next\.?\$"
check "Tab reaches the wake-up box, which says its state" tab_to '^Wake up on motion check box (not )?checked\.$'
was=$(echo "$heard" | grep -Eo '(not )?checked')
if [ "$was" = checked ]; then now='not checked'; else now='checked'; fi
check "Space toggles it and Orca says so ($was -> $now)" press_and_hear space "^$now\.?\$"
check "a DPI level's colour says its colour" tab_to '^Colour of DPI level 1: #[0-9A-F]{6} push button\.$'
check "the lighting speed slider says the number the window shows (1..3)" tab_to '^Speed slider [1-3]\.$'
speed=$(echo "$heard" | grep -Eo 'slider [1-3]' | grep -Eo '[1-3]')
if [ "$speed" -lt 3 ]; then next=$((speed + 1)); key=Right; else next=$((speed - 1)); key=Left; fi
check "an arrow on it speaks the new number ($speed -> $next)" press_and_hear "$key" "^$next\.?\$"
check "  which the window shows beside it" sh -c "/usr/bin/python3 '$(dirname "$0")/accessibility/atspi_client.py' tree | grep -E '^ *(label|static text) \"$next\"' >/dev/null"
screenshot screen-reader-lighting
# The Performance section opened by the keys; its box (a setting of the
# program) says its name and state, and Space changes both the state and
# what tavrin.ini holds.
check "Tab reaches the Performance header" tab_to '^Performance page tab\.$'
xdotool key --window "$wid" space
sleep 0.5
check "Tab reaches the resync box, which says its name and state" tab_to '^Resend on re-plug and wake-up check box checked\.$'
check "Space clears it and Orca says so" press_and_hear space '^not checked\.?$'
check "tavrin.ini holds the choice" wait_for 3 sh -c "iconv -f UTF-16 -t UTF-8 '$XDG_CONFIG_HOME/TavrinData20240528B/config/tavrin.ini' | grep -qx ResyncMouse=0"
screenshot screen-reader-performance

all=$(utterances)
echo "$all" >"$ARTIFACTS/screen-reader-said.txt"
check "no DPI bar is a Tab stop spoken as a percentage" sh -c "! grep -Ei 'percent|progress bar' '$ARTIFACTS/screen-reader-said.txt' | grep -v Battery"
check "nothing is said twice in a row" test -z "$(uniq -d "$ARTIFACTS/screen-reader-said.txt")"
check "Orca's own log has the same speech" grep -aq "SPEECH OUTPUT: 'Button 2: Middle Click combo box.'" "$log"

cp "$log" "$ARTIFACTS/orca-debug.log"
# Orca does not end on SIGTERM (the scratch room's exit sends that to the rest).
kill -9 "$orca_pid" 2>/dev/null
echo "screen reader: $passed passed, $failures failed"
[ "$failures" -eq 0 ]
