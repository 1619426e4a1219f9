# What the shell tests share (sourced): counted checks and waiting for a
# condition. `check DESCRIPTION COMMAND...` counts a pass or prints a FAIL;
# `wait_for SECONDS COMMAND...` retries every 0.1 s until it succeeds.
passed=0
failures=0
check() {
    local what=$1; shift
    if "$@"; then passed=$((passed + 1)); else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
wait_for() {
    local n=$(($1 * 10)); shift
    while ((n-- > 0)); do "$@" 2>/dev/null && return 0; sleep 0.1; done
    return 1
}

# A desktop test's scratch room: $work (removed at exit, with every job the
# test started), XDG folders inside it, screenshots into $ARTIFACTS.
desktop_scratch() {
    work=$(mktemp -d)
    trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
    ARTIFACTS=${ARTIFACTS:-$work/artifacts}
    mkdir -p "$ARTIFACTS"
    export XDG_CONFIG_HOME="$work/config"
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
}
# Waits until file $1 (a report trace) has had no new line for a second.
settle() {
    local before after
    before=$(wc -l <"$1")
    while sleep 1; after=$(wc -l <"$1"); [ "$after" != "$before" ]; do before=$after; done
}
# The setting commands (third byte of a report; not the information request)
# sent after line $1 of trace $2, sorted, on one line.
sent_after() { tail -n +"$(($1 + 1))" "$2" | awk '$2 == ">" && $5 != "20" { print $5 }' | sort | tr '\n' ' ' | sed 's/ $//'; }

screenshot() { import -window root "$ARTIFACTS/$1.png" 2>/dev/null || true; }
