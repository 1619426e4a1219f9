#!/usr/bin/env bash
# Sets everything up and runs every test: the include rule of the layers, the
# default build, the core without Qt (Release) and the AddressSanitizer +
# UndefinedBehaviorSanitizer build under CTest, the packages (built twice),
# a Release build with clang, then every fuzzer for a short fixed time from
# the seed corpus in fuzz/corpus/.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh || exit 1

fuzz_seconds=${TAVRIN_FUZZ_SECONDS:-10}
jobs=$(nproc)
passed=0
failed=0
log=$(mktemp)
trap 'rm -f "$log"' EXIT

build() { # preset: builds it, or shows the build's output and counts a failure
    bash scripts/build.sh "$1" >"$log" 2>&1 && return 0
    cat "$log"
    echo "build $1: FAILED"
    failed=$((failed + 1))
    return 1
}

run_ctest() { # preset
    echo "== build and test: $1"
    build "$1" || return
    ctest --preset "$1" -j "$jobs" 2>&1 | tee "$log" | grep -vE '^ *(Start|[0-9]+/[0-9]+ Test) ' || true
    # "100% tests passed, 0 tests failed out of 119"
    local summary
    summary=$(grep -E 'tests passed, [0-9]+ tests? failed out of' "$log" | tail -1)
    if [ -z "$summary" ]; then
        echo "ctest $1: no summary"
        failed=$((failed + 1))
        return
    fi
    local nfailed total
    nfailed=$(sed -E 's/.* ([0-9]+) tests? failed out of.*/\1/' <<<"$summary")
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
    passed=$((passed + total - nfailed))
    failed=$((failed + nfailed))
}

echo "== include rule"
if bash scripts/check_layers.sh; then passed=$((passed + 1)); else failed=$((failed + 1)); fi

run_ctest default

# The packages from the packagers' build: the .deb unpacked and run as
# installed, lintian, hardening, the RPM; and a second .deb built in a fresh
# clone of the same commit, which must be the same bytes.
echo "== packages"
if deb=$(bash scripts/package.sh 2>"$log" | tail -1) && [ -f "$deb" ] &&
    rpm=$(bash scripts/package.sh rpm 2>>"$log" | tail -1) && [ -f "$rpm" ]; then
    rebuilt="" clone=""
    if [ -n "$(git status --porcelain --untracked-files=no 2>/dev/null)" ]; then
        echo "packages: not built twice: the work tree differs from its commit"
    else
        clone=$(mktemp -d)
        git clone -q . "$clone/tavrin" && rebuilt=$(bash "$clone/tavrin/scripts/package.sh" 2>>"$log" | tail -1)
        [ -f "$rebuilt" ] || { cat "$log"; echo "packages: the second build FAILED"; rebuilt=/nonexistent; }
    fi
    if xvfb-run -a -s "-screen 0 1920x1080x24" env ARTIFACTS="$PWD/build/package/artifacts" \
        bash tests/package_test.sh "$deb" "$rpm" $rebuilt >"$log" 2>&1; then
        tail -1 "$log"
        passed=$((passed + 1))
    else
        cat "$log"
        failed=$((failed + 1))
    fi
    [ -z "$clone" ] || rm -rf "$clone"
else
    cat "$log"
    echo "packages: FAILED to build"
    failed=$((failed + 1))
fi

# The core, tavrinctl and their tests without Qt, as a packager builds them (Release).
run_ctest core

# Everything the package holds, built with the other compiler (Release).
echo "== release build with clang"
if build release-clang; then
    echo "release-clang: built"
    passed=$((passed + 1))
fi
run_ctest asan

echo "== fuzzers (${fuzz_seconds} s each)"
if build fuzz; then
    for fuzzer in build/fuzz/bin/fuzz_*; do
        name=${fuzzer##*/fuzz_}
        corpus=$(mktemp -d)
        if "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=1 "$corpus" "fuzz/corpus/$name" >"$log" 2>&1; then
            runs=$(grep -Eo 'stat::number_of_executed_units: [0-9]+' "$log" | grep -Eo '[0-9]+$')
            echo "fuzz_$name: clean after ${runs:-?} runs"
            passed=$((passed + 1))
        else
            tail -40 "$log"
            echo "fuzz_$name: FAILED (the crashing input is in the working folder)"
            failed=$((failed + 1))
        fi
        rm -rf "$corpus"
    done
fi

echo "tests: $passed passed, $failed failed"
test "$failed" = 0
