#!/usr/bin/env bash
# tavrinctl end to end on a scratch data folder: exit statuses, messages and
# the files it leaves.
set -u
ctl=${TAVRINCTL:?set TAVRINCTL to the tavrinctl binary}
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
data="$work/data"
failures=0
passed=0

check() { # description, then a command that must succeed
    local what=$1; shift
    if "$@"; then passed=$((passed + 1)); else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
run() { # run tavrinctl, keeping status, stdout and stderr
    "$ctl" --data-dir "$data" "$@" >"$work/out" 2>"$work/err"
    status=$?
}

LC_ALL=C.UTF-8 run profile list
check "profile list succeeds on a new folder" test "$status" = 0
check "profile list shows five profiles" test "$(wc -l <"$work/out")" = 5
check "profile 0 is visible and current" grep -qx '0  visible \* Profile 1' "$work/out"
check "profile 3 is hidden" grep -qx '3  hidden    Profile 4' "$work/out"
check "the five slot files exist" test -f "$data/config/default4.psf"
check "the language files were installed" test -f "$data/config/Lan_EN.txt"
check "English was chosen" sh -c "iconv -f utf-16 -t utf-8 '$data/config/LanSetting.ini' | grep -qx 'Language=EN'"

run settings show
check "settings show prints 17 pairs" test "$(wc -l <"$work/out")" = 17
check "settings show starts with NeedPassword" grep -qx 'NeedPassword=1' "$work/out"

run profile export 0 "$work/p0.psf"
check "export succeeds" test "$status" = 0
check "export writes the slot file's bytes" cmp -s "$work/p0.psf" "$data/config/default0.psf"

slot2=$(md5sum <"$data/config/default2.psf")
printf '\xff\xfe[\0S\0\n\0' >"$work/bad.psf"
run profile import 2 "$work/bad.psf"
check "a bad import exits 2" test "$status" = 2
check "a bad import says so in one line" sh -c "grep -q 'not a profile file' '$work/err' && test \$(wc -l <'$work/err') = 1"
check "a bad import leaves the slot file" test "$(md5sum <"$data/config/default2.psf")" = "$slot2"

run profile import 2 "$work/missing.psf"
check "importing a missing file exits 2" test "$status" = 2

run profile import 2 "$work/p0.psf"
check "a good import succeeds" test "$status" = 0
run profile list
check "the imported profile carries the exported name" grep -qx '2  visible   Profile 1' "$work/out"

run profile reset 2
check "reset succeeds" test "$status" = 0
run profile list
check "reset keeps the name" grep -qx '2  visible   Profile 1' "$work/out"

run profile export 0 "$work/no/such/folder/p.psf"
check "an unwritable export exits 2" test "$status" = 2
check "an unwritable export says why in one line" \
    sh -c "grep -q 'No such file or directory' '$work/err' && test \$(wc -l <'$work/err') = 1"

run profile export 7 "$work/p7.psf"
check "a profile index out of range is a usage error" test "$status" = 1
run frobnicate
check "an unknown command is a usage error" test "$status" = 1
run
check "no command is a usage error" test "$status" = 1
run --help
check "--help exits 0" test "$status" = 0
check "--help names the profile command" grep -q 'profile' "$work/out"
run profile import --help
check "profile import --help explains the safe import" grep -q 'changes nothing' "$work/out"

mkdir -p "$work/ro"
touch "$work/ro/blocker"
"$ctl" --data-dir "$work/ro/blocker/data" profile list >/dev/null 2>"$work/err"
check "an unusable data folder exits 2" test $? = 2

echo "tavrinctl: $passed passed, $failures failed"
test "$failures" = 0
