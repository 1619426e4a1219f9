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
