#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, checks the formatting, builds and runs every test: once in a
# plain build, whose Debian package is then installed and tried, and once under AddressSanitizer
# and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

scripts/check-format.sh

build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DVELMORA_WERROR=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

# Runs ctest and adds its counts to the closing summary.
passed=0
failed=0
runctest() {
    local log
    log=$(mktemp)
    ctest "$@" 2>&1 | tee "$log"
    local total fails
    total=$(sed -n 's/.*tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
    fails=$(sed -n 's/.* \([0-9]*\) tests failed out of .*/\1/p' "$log" | tail -n 1)
    rm -f "$log"
    passed=$((passed + ${total:-0} - ${fails:-0}))
    failed=$((failed + ${fails:-0}))
}

export QT_QPA_PLATFORM=offscreen
build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
runctest --test-dir build --output-on-failure -j "$jobs"
scripts/package-test.sh build

build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp" \
    runctest --test-dir build-sanitize --output-on-failure -j "$jobs"

# Each fuzz target for a bounded time from its seeds; scripts/fuzz.sh SECONDS runs them longer.
scripts/fuzz.sh 40

# Both ctest runs together, plain and sanitized.
echo "tests: $passed passed, $failed failed"
