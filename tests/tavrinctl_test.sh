#!/usr/bin/env bash
# tavrinctl end to end on a scratch data folder: exit statuses, messages and
# the files it leaves.
set -u
ctl=${TAVRINCTL:?set TAVRINCTL to the tavrinctl binary}
fixtures=$(cd "$(dirname "$0")/data" && pwd)
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
data="$work/data"
source "$(dirname "$0")/harness.sh"
run() { # run tavrinctl, keeping status, stdout and stderr
    "$ctl" --data-dir "$data" "$@" >"$work/out" 2>"$work/err"
    status=$?
}

LC_ALL=C.UTF-8 run profile list
check "profile list succeeds on a new folder" test "$status" = 0
check "profile list shows five profiles" test "$(wc -l <"$work/out")" = 5
check "profile 1 is visible and current" grep -qx '1  visible \* Profile 1' "$work/out"
check "profile 4 is hidden" grep -qx '4  hidden    Profile 4' "$work/out"
check "the five slot files exist" test -f "$data/config/default4.psf"
check "the language files were installed" test -f "$data/config/Lan_EN.txt"
check "English was chosen" sh -c "iconv -f utf-16 -t utf-8 '$data/config/LanSetting.ini' | grep -qx 'Language=EN'"

# --json for scripts: the same facts as the text output, as JSON.
json() { # python expression over the parsed output `d`, printed
    python3 -c "import json, sys; d = json.load(open(sys.argv[1])); print($1)" "$work/out"
}
run --json profile list
check "profile list --json: five profiles, the first current, the fourth hidden" \
    test "$(json '[(p["index"], p["number"], p["name"], p["visible"], p["current"]) for p in d if p["index"] in (0, 3)]')" = \
    "[(0, 1, 'Profile 1', True, True), (3, 4, 'Profile 4', False, False)]"
# A name with quotes, a backslash, a tab and non-ASCII letters comes back whole.
run profile export 3 "$work/p3.psf"
iconv -f UTF-16 -t UTF-8 "$work/p3.psf" | sed 's/^ProfileName=.*/ProfileName=Say "hi" \\ to\tZoë/' |
    iconv -f UTF-8 -t UTF-16 >"$work/p3-named.psf"
run profile import 3 "$work/p3-named.psf"
run --json profile list
check "profile list --json: a name with quotes, a backslash, a tab and Zoë parses back" \
    test "$(json 'd[2]["name"] == "Say \"hi\" \\ to\tZo\u00eb"')" = True
run profile reset 3

run settings show
check "settings show prints 17 pairs" test "$(wc -l <"$work/out")" = 17
check "settings show starts with NeedPassword" grep -qx 'NeedPassword=1' "$work/out"

run profile export 1 "$work/p0.psf"
check "export succeeds" test "$status" = 0
check "export writes the slot file's bytes" cmp -s "$work/p0.psf" "$data/config/default0.psf"

slot2=$(md5sum <"$data/config/default2.psf")
printf '\xff\xfe[\0S\0\n\0' >"$work/bad.psf"
run profile import 3 "$work/bad.psf"
check "a bad import exits 2" test "$status" = 2
check "a bad import says so in one line" sh -c "grep -q 'not a profile file' '$work/err' && test \$(wc -l <'$work/err') = 1"
check "a bad import leaves the slot file" test "$(md5sum <"$data/config/default2.psf")" = "$slot2"

run profile import 3 "$work/missing.psf"
check "importing a missing file exits 2" test "$status" = 2

run profile import 3 "$work/p0.psf"
check "a good import succeeds" test "$status" = 0
run profile list
check "the imported profile carries the exported name" grep -qx '3  visible   Profile 1' "$work/out"

run profile reset 3
check "reset succeeds" test "$status" = 0
run profile list
check "reset keeps the name" grep -qx '3  visible   Profile 1' "$work/out"

# The profile library: more named profiles than the mouse's five slots.
run library list
check "an empty library lists nothing" sh -c "test $status = 0 && test ! -s '$work/out'"
run profile save Games
check "profile save keeps the current profile under a name" test "$status" = 0
check "as a profile file in config/profiles/" test -f "$data/config/profiles/Games.psf"
run profile save Games --slot 2
check "a name taken is refused (exit 2) with the name" sh -c "test $status = 2 && grep -q \"has a profile 'Games' already\" '$work/err'"
run profile save Games --slot 2 --replace
check "unless --replace" test "$status" = 0
run profile save ../escape
check "a name that would leave the folder is refused" sh -c "test $status = 2 && test ! -e '$data/config/escape.psf'"
run library import "$work/p3-named.psf" --name 'Say hi'
check "library import takes a profile file" test "$status" = 0
run library import "$work/bad.psf"
check "a file that is not a profile adds nothing (exit 2)" sh -c "test $status = 2 && grep -q 'not a complete profile file' '$work/err'"
run library rename 'Say hi' Work
check "library rename" test "$status" = 0
run --json library list
check "library list --json: names in order, readable" \
    test "$(json '[(e["name"], e["readable"]) for e in d]')" = "[('Games', True), ('Work', True)]"
run profile load Work --slot 5
check "profile load puts a library profile into a slot" test "$status" = 0
run profile list
check "which takes the library profile's name" grep -qx '5  hidden    Work' "$work/out"
run profile load Nothing --slot 5
check "loading a name not in the library says so (exit 2)" sh -c "test $status = 2 && grep -q \"no library profile 'Nothing'\" '$work/err'"
run library export Games "$work/games.psf"
run profile import 4 "$work/games.psf"
check "library export writes a profile file that imports" test "$status" = 0
mkdir "$data/config/profiles/Kept.psf" # a file there that cannot be read
run library delete Kept
check "a library file that cannot be read is not deleted" sh -c "test $status = 2 && test -d '$data/config/profiles/Kept.psf'"
run library list
check "and is listed as such" grep -qx 'Kept  (cannot be read; left as it is)' "$work/out"
rmdir "$data/config/profiles/Kept.psf"
run auto add --process tavringame --profile library:Work
check "a rule may name a library profile" test "$status" = 0
run auto list
check "which auto list shows as working" sh -c "grep -q 'tavringame  -> library:Work\$' '$work/out'"
run auto add --process other --profile library:Nothing
check "a rule naming a library profile that is not there is refused" sh -c "test $status = 2 && grep -q \"no readable library profile 'Nothing'\" '$work/err'"
run auto remove 1
run library delete Work
check "library delete" sh -c "test $status = 0 && test ! -e '$data/config/profiles/Work.psf'"

run profile export 1 "$work/no/such/folder/p.psf"
check "an unwritable export exits 2" test "$status" = 2
check "an unwritable export says why in one line" \
    sh -c "grep -q 'No such file or directory' '$work/err' && test \$(wc -l <'$work/err') = 1"

for n in 0 6; do
    run profile export "$n" "$work/p7.psf"
    check "profile number $n (out of 1-5) is a usage error" test "$status" = 1
done
run frobnicate
check "an unknown command is a usage error" test "$status" = 1
run
check "no command is a usage error" test "$status" = 1
run --help
check "--help exits 0" test "$status" = 0
check "--help names the profile command" grep -q 'profile' "$work/out"
run profile import --help
check "profile import --help explains the safe import" grep -q 'changes nothing' "$work/out"

# Macros: a small library (Work/Copy=Paste, Work/Sub/Deep, Fire) as the data
# folder's library file.
iconv -f utf-8 -t utf-16le "$fixtures/small_library.mlf.txt" | { printf '\xff\xfe'; cat; } \
    >"$data/config/MacroLibraryFile.mlf"
run macro list
check "macro list succeeds" test "$status" = 0
check "macro list shows every item with folders open" test "$(wc -l <"$work/out")" = 5
check "macro list shows a nested macro with its details" \
    grep -qx '2     Work/Sub/Deep  id=2 actions=1 loop=1 count=1' "$work/out"
check "macro list shows a folder" grep -qx '0 Work  (folder)' "$work/out"

run --json macro list
check "macro list --json: a nested macro with its details" \
    test "$(json '[m for m in d if m["path"] == "Work/Sub/Deep"][0]')" = \
    "{'level': 2, 'path': 'Work/Sub/Deep', 'folder': False, 'id': 2, 'actions': 1, 'loop': 1, 'count': 1}"
check "macro list --json: a name with '=' is kept whole" test "$(json '[m["path"] for m in d][1]')" = "Work/Copy=Paste"

# The bash completion: commands, sub-commands, profile indices and the
# library's macro paths (read through tavrinctl from the given data folder).
complete_words() { # the words typed so far; prints the completions joined with '|'
    PATH="$(dirname "$ctl"):$PATH" bash -c '
        source "$1"; shift
        COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _tavrinctl
        IFS="|"; echo "${COMPREPLY[*]}"' _ "$(dirname "$0")/../data/completion/tavrinctl.bash" tavrinctl "$@"
}
check "completion: commands" test "$(complete_words pro)" = "profile"
check "completion: profile sub-commands" test "$(complete_words profile '')" = "list|switch|export|import|reset|save|load"
check "completion: profile numbers" test "$(complete_words profile switch '')" = "1|2|3|4|5"
check "completion: options" test "$(complete_words --j)" = "--json"
check "completion: macro paths of the library in --data-dir" \
    test "$(complete_words --data-dir "$data" macro export Work/S)" = "Work/Sub|Work/Sub/Deep"
check "completion: library profile names in --data-dir" \
    test "$(complete_words --data-dir "$data" profile load G)" = "Games"
check "completion: settings resync values" test "$(complete_words settings resync o)" = "on|off"

run macro export 'Work/Copy=Paste' "$work/copy.mkf"
check "macro export succeeds" test "$status" = 0
run macro export 'Work' "$work/work.mkf"
check "exporting a folder as a macro is refused" test "$status" = 2
run macro export 'Nope' "$work/nope.mkf"
check "an unknown path exits 2" sh -c "test $status = 2 && grep -q \"no item 'Nope'\" '$work/err'"

run macro export-all "$work/all.mbf" --select Fire
check "export-all with a selection succeeds" test "$status" = 0
run macro import-all "$work/all.mbf" --into Work
check "import-all from a selected root macro into a folder" test "$status" = 0
run macro list
check "the items from Fire to the last were added" grep -q '^1   Work/Fire  id=4' "$work/out"
run macro import-all "$work/all.mbf" --into Work
check "import-all refuses a name the folder has" sh -c "test $status = 2 && grep -q 'same name' '$work/err'"

run macro import "$work/copy.mkf"
check "macro import at the root succeeds" test "$status" = 0
run macro list
check "the imported macro has a new identifier" grep -qx '0 Copy=Paste  id=5 actions=3 loop=2 count=5' "$work/out"
run macro import "$work/copy.mkf"
check "importing the same name again is refused" sh -c "test $status = 2 && grep -q 'same name' '$work/err'"
run macro import "$work/copy.mkf" --into Work/Sub
check "macro import into a level-1 folder succeeds" test "$status" = 0
run macro list
check "the macro landed in the folder" grep -q '^2     Work/Sub/Copy=Paste  id=6' "$work/out"

check "the library file keeps its selection line empty" \
    sh -c "iconv -f utf-16 -t utf-8 '$data/config/MacroLibraryFile.mlf' | grep -qx 'Select Locaton:stage=-1;stage0Index=0;stage1Index=0;stage2Index=0;'"

# Writers take turns: twenty imports started at once all arrive.
crowd="$work/crowd"
"$ctl" --data-dir "$crowd" profile list >/dev/null
for i in $(seq 1 20); do
    python3 - "$work/copy.mkf" "$work/par$i.mkf" "Par$i" <<'PY'
import sys
text = open(sys.argv[1], "rb").read().decode("utf-16-le").replace("MacroItemName=Copy=Paste", "MacroItemName=" + sys.argv[3])
open(sys.argv[2], "wb").write(text.encode("utf-16-le"))
PY
done
for i in $(seq 1 20); do "$ctl" --data-dir "$crowd" macro import "$work/par$i.mkf" >/dev/null 2>&1 & done
failed=0
for job in $(jobs -p); do wait "$job" || failed=$((failed + 1)); done
check "twenty imports started at once all succeed" test "$failed" = 0
check "and all twenty macros are in the library" \
    test "$("$ctl" --data-dir "$crowd" macro list | grep -c ' Par[0-9]*  id=')" = 20

printf '\xff\xfe' >"$work/broken.mlf"
iconv -f utf-8 -t utf-16le <<<'[MacroLibrary]' >>"$work/broken.mlf"
cp "$work/broken.mlf" "$data/config/MacroLibraryFile.mlf"
run macro list
check "a malformed library is reported" grep -q 'could not be read' "$work/err"
run macro import "$work/copy.mkf"
check "the malformed library was kept as .bak when saved" cmp -s "$work/broken.mlf" "$data/config/MacroLibraryFile.mlf.bak"

# Files that are no macro files: an error, nothing imported, no backup promised.
printf 'not a macro file\n' >"$work/utf8.mbf"
: >"$work/empty.mbf"
head -c 300000 /dev/urandom >"$work/garbage.mbf"
cp "$data/config/MacroLibraryFile.mlf" "$work/before.mlf"
for bad in utf8 empty garbage; do
    for command in import import-all; do
        run macro "$command" "$work/$bad.mbf"
        check "macro $command of a $bad file fails with exit 2" test "$status" = 2
        check "and says it is not a macro file" grep -q "$bad.mbf is not a macro file: " "$work/err"
        check "and promises no backup" sh -c "! grep -q '\.bak' '$work/err'"
    done
done
check "nothing was imported" cmp -s "$work/before.mlf" "$data/config/MacroLibraryFile.mlf"

# The device commands on the virtual mouse.
run --virtual=link=both,battery=37,charge=1,show=1 info
check "info on the virtual mouse succeeds" test "$status" = 0
check "info shows the battery it was given" grep -qx 'battery 37%' "$work/out"
check "info shows the charge state" grep -qx 'charge charging' "$work/out"
run --virtual=sensor=0x60 info
check "info with another sensor reports it" grep -qx 'sensor 0x3360 (code 60)' "$work/out"
check "the new sensor was written to the settings" \
    sh -c "iconv -f utf-16 -t utf-8 '$data/config/config.ini' | grep -qx 'Sensor=0x3360'"
run --virtual=sensor=0x95 info
# Slot files that cannot be written (a file-size limit below their size)
# when a new sensor is learnt.
(ulimit -f 8; run --virtual=sensor=0x60 info; exit "$status")
status=$?
check "info that cannot write what a new sensor needs fails with exit 2" test "$status" = 2
check "and says so" grep -q 'could not all be written' "$work/err"
run --virtual=sensor=0x95 info
check "info with the files writable again succeeds" test "$status" = 0
# A slot file that cannot be read (a folder in its place) stops the command.
mv "$data/config/default2.psf" "$work/slot2.psf" && mkdir "$data/config/default2.psf"
run --virtual=sensor=0x60 info
check "info with an unreadable slot file exits 2" test "$status" = 2
check "and names the file and the reason" grep -q "cannot read $data/config/default2.psf: Is a directory" "$work/err"
rmdir "$data/config/default2.psf" && mv "$work/slot2.psf" "$data/config/default2.psf"
run --virtual devices
check "devices lists the wired interfaces" grep -qx 'wired feature virtual/wired/feature input=0 feature=33' "$work/out"
run --virtual=colour=red info
check "a bad virtual option is a usage error (exit 1)" sh -c "test $status = 1 && grep -q 'bad virtual mouse option' '$work/err'"

run --virtual --trace apply
check "apply succeeds" test "$status" = 0
check "apply asks first, then sends the five buttons" \
    sh -c "awk '{print \$5}' '$work/out' | tr '\n' ' ' | grep -q '^20 20 04 04 04 04 04 05 06 07 09 0A 08 0B 0C'"
check "apply sends reports at least 60 ms apart" \
    awk '$2 == ">" { if (n++ && $1 - last < 60) bad = 1; last = $1 } END { exit bad }' "$work/out"
check "trace lines carry 33 bytes" awk '{ if (NF != 35) exit 1 }' "$work/out"
run --virtual=show=0 apply
check "apply is refused while the mouse does not permit it" \
    sh -c "test $status = 2 && grep -q 'does not permit' '$work/err'"
run --virtual=empty-answers=5 info
check "a mouse that never answers is reported" sh -c "test $status = 2 && grep -q 'did not answer' '$work/err'"
run --virtual --trace reset
check "reset sends the factory reset command" sh -c "test $status = 0 && awk '\$2 == \">\" {print \$5}' '$work/out' | grep -qx 0F"

"$ctl" --data-dir "$data" --virtual watch >"$work/out" 2>"$work/err" &
watcher=$!
sleep 1
kill -INT "$watcher"
wait "$watcher"
check "watch ends cleanly when interrupted" test $? = 0
check "watch shows the battery" grep -q '^battery 80% discharging' "$work/out"

# --json of the device commands.
run --json --virtual=battery=37,charge=1 info
check "info --json" test "$(json 'd')" = \
    "{'sensor': '0x3395', 'sensor_code': '95', 'battery': 37, 'charge': 'charging', 'show': True}"
run --json --virtual=link=receiver devices
check "devices --json lists the receiver's interfaces" test "$(json '[i["link"] + " " + i["kind"] for i in d]')" = \
    "['receiver input', 'receiver feature']"

# profile switch without the program: the profile becomes current and goes
# to the mouse whole; a hidden one is refused and nothing changes.
run --virtual --trace profile switch 3
check "profile switch succeeds on the virtual mouse" test "$status" = 0
check "it sends the profile's buttons" grep -q ' > 0C 01 04 ' "$work/out"
check "profile 3 (index 2) is current in the settings file" \
    sh -c "iconv -f utf-16 -t utf-8 '$data/config/config.ini' | grep -qx 'CurrentProfile=2'"
run --virtual profile switch 5
check "switching to a hidden profile is refused" sh -c "test $status = 2 && grep -q 'profile 5 is hidden' '$work/err'"
check "and the current profile stays" \
    sh -c "iconv -f utf-16 -t utf-8 '$data/config/config.ini' | grep -qx 'CurrentProfile=2'"
# A word where a command was expected is named, with the commands possible there.
for words in "frob|unknown command 'frob'; the commands are: profile, settings" \
    "profile frob|unknown profile command 'frob'; the profile commands are: list, switch" \
    "macro frob x|unknown macro command 'frob'"; do
    IFS='|' read -r args message <<<"$words"
    run $args
    check "'$args' is a usage error naming the word" sh -c "test $status = 1 && grep -qF \"$message\" '$work/err'"
done
run --virtual=bogus=1 profile list
check "a bad --virtual option is a usage error" test "$status" = 1
# Automatic switching rules in tavrin.ini: added, listed, refused, removed.
run auto add --process steam --profile 2
check "auto add of a process rule succeeds" test "$status" = 0
run auto add --window Code --profile 'Profile 1'
check "auto add of a window rule by the profile's name succeeds" test "$status" = 0
XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME run auto add --window gedit --profile 2
check "a window rule on GNOME under Wayland, without our Shell extension, is kept with a note how to enable it" \
    sh -c "test $status = 0 && grep -q 'does nothing here yet: .*gnome-extensions enable tavrin-focus@example.tavrin' '$work/err'"
run auto remove 3
# With the extension running (as the Shell tells it on the bus) window rules work there.
mkdir -p "$work/shellbin"
cat >"$work/shellbin/gdbus" <<'EOF'
#!/bin/sh
echo "({'uuid': <'tavrin-focus@example.tavrin'>, 'state': <$SHELL_STATE>},)"
EOF
chmod +x "$work/shellbin/gdbus"
SHELL_STATE=1.0 PATH="$work/shellbin:$PATH" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME \
    run auto add --window gedit --profile 2
check "with the extension running a window rule on GNOME is added without a note" \
    sh -c "test $status = 0 && ! grep -q note '$work/err'"
run auto remove 3
SHELL_STATE=2.0 PATH="$work/shellbin:$PATH" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME run --json auto list
check "auto list --json says what window rules need while the extension is off" \
    sh -c "grep -q '\"focus\":\"gnome-shell\",\"window_rules_work\":false,\"window_rules_need\":\"GNOME Shell' '$work/out'"
DISPLAY=:0 XDG_SESSION_TYPE=x11 run auto add --window gedit --profile 2
check "on X11 a window rule is added without a note" sh -c "test $status = 0 && ! grep -q note '$work/err'"
run auto remove 3
run auto add --window gimp --profile 5
check "a rule for a hidden profile is refused" sh -c "test $status = 2 && grep -q 'is hidden' '$work/err'"
run auto add --profile 1
check "a rule without a name is a usage error" test "$status" = 1
run --json auto list
check "auto list --json lists the rules with the profiles' numbers" \
    test "$(json '[(r["number"], r["kind"], r["match"], r["profile"], r["profile_number"]) for r in d["rules"]]')" = \
    "[(1, 'process', 'steam', '2', 2), (2, 'window', 'Code', 'Profile 1', 1)]"
run auto up 2
run --json auto list
check "auto up moves a rule one place" test "$(json '[r["match"] for r in d["rules"]]')" = "['Code', 'steam']"
run auto down 1
run auto remove 1
run auto off
run auto notify on
run --json auto list
check "auto down, remove, off and notify are kept" \
    test "$(json '(d["enabled"], d["notify"], [r["match"] for r in d["rules"]])')" = "(False, True, ['Code'])"
run auto notify maybe
check "auto notify takes on or off only" test "$status" = 1
check "the rules are lines of tavrin.ini" \
    sh -c "iconv -f utf-16 -t utf-8 '$data/config/tavrin.ini' | grep -qx 'AutoRule=window|Code|Profile 1'"
run auto remove 7
check "removing a rule that is not there exits 2" test "$status" = 2
run --version
check "--version prints the version" grep -Eqx 'tavrinctl [0-9]+\.[0-9]+\.[0-9]+' "$work/out"

# The doctor on this machine: it has none of the mouse's USB devices (a test
# machine), so it says so with the fix and exits 3; the files it needs are
# found from the build folder.
if ! grep -qix '248a' /sys/bus/usb/devices/*/idVendor 2>/dev/null; then
    "$ctl" doctor >"$work/out" 2>&1
    check "doctor exits 3 when something needs the user" test $? = 3
    check "doctor tells that no mouse is plugged in, with the fix" \
        sh -c "grep -q '^PROBLEM  no mouse is plugged in' '$work/out' && grep -q 'fix: plug in the mouse' '$work/out'"
    check "doctor finds the language files" grep -q '^ok       language files found' "$work/out"
    if [ -x "$(dirname "$ctl")/tavrin" ]; then
        check "doctor finds the program and the skin" grep -q '^ok       program and skin found' "$work/out"
    else # a build without the windows
        check "doctor tells that the program is missing" \
            grep -q '^PROBLEM  the program tavrin is not found beside tavrinctl' "$work/out"
    fi
fi

# autostart: off until turned on; on writes the login entry (and a user unit,
# no unit being installed here), off takes both away again.
autostart() { XDG_CONFIG_HOME="$work/xdg" "$ctl" autostart "$@" >"$work/out" 2>"$work/err"; status=$?; }
autostart status
check "autostart is off at first" sh -c "test $status = 0 && grep -qx 'autostart off' '$work/out'"
if [ -x "$(dirname "$ctl")/tavrin" ]; then
    autostart on
    check "autostart on writes the login entry starting the program" \
        sh -c "test $status = 0 && grep -qx 'Exec=$(dirname "$ctl")/tavrin' '$work/xdg/autostart/tavrin.desktop'"
    check "and a user unit that starts it with the mouse" grep -qx "ExecStart=$(dirname "$ctl")/tavrin" \
        "$work/xdg/systemd/user/tavrin.service"
    check "autostart status says on" sh -c "XDG_CONFIG_HOME='$work/xdg' '$ctl' autostart status | grep -qx 'autostart on'"
else # a build without the windows: nothing to start, and nothing is written
    autostart on
    check "autostart on refuses without the program" \
        sh -c "test $status = 2 && grep -q 'the program tavrin is not found' '$work/err' && test ! -e '$work/xdg/autostart'"
fi
autostart off
check "autostart off removes both" \
    sh -c "test $status = 0 && ! test -e '$work/xdg/autostart/tavrin.desktop' && ! test -e '$work/xdg/systemd/user/tavrin.service'"

mkdir -p "$work/ro"
touch "$work/ro/blocker"
"$ctl" --data-dir "$work/ro/blocker/data" profile list >/dev/null 2>"$work/err"
check "an unusable data folder exits 2" test $? = 2

echo "tavrinctl: $passed passed, $failures failed"
test "$failures" = 0
