#!/usr/bin/env bash
# One command from a fresh Debian 12 machine: install, build, run every test.
# With MORVEX_SANITIZE_PASS=1 a second pass follows: the tests built with
# clang, AddressSanitizer and UBSan into build-asan (or
# $MORVEX_ASAN_BUILD_DIR) and run there, then a run of every fuzz target
# (MORVEX_FUZZ_SECONDS each, default 30; 0 skips it; MORVEX_FUZZ_PARALLEL at
# a time) from the same build: it is instrumented for libFuzzer too, so the
# core is compiled once for both.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
bash scripts/build.sh
BUILD_DIR="${MORVEX_BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
# A skipped or disabled test passes its suite (the runner's last line counts
# them); the suites that had one are named after the run, so none goes unseen.
report_skips() {
  local found
  found=$(awk '/^[0-9]+\/[0-9]+ Test: / { name = $3 }
       /^\[ MORVEX   \] suite passed \(exit status 0\): all [0-9]+ tests accounted for: / && !/ 0 skipped, 0 disabled$/ {
         sub(/.*accounted for: /, ""); print "   " name ": " $0 }' \
    "$1/Testing/Temporary/LastTest.log" 2>/dev/null || true)
  if [ -n "$found" ]; then
    echo "== suites that passed with skipped or disabled tests ($1)"
    echo "$found"
  fi
}
# More suites at a time than there are cores: most suites spend much of their
# time waiting (on the simulator's line, a timer, an event loop). In the plain
# build a suite keeps about a third of a core busy on average, so twice as
# many suites as cores; under the sanitizers about three quarters, so one more
# than the cores (more only slows each suite down).
TEST_JOBS="${MORVEX_TEST_JOBS:-$(( $(nproc) * 2 ))}"
SANITIZER_TEST_JOBS="${MORVEX_SANITIZER_TEST_JOBS:-$(( $(nproc) + 1 ))}"
(cd "$BUILD_DIR" && ctest --output-on-failure -j"$TEST_JOBS")
report_skips "$BUILD_DIR"

if [ "${MORVEX_SANITIZE_PASS:-0}" = "1" ]; then
  ASAN_DIR="${MORVEX_ASAN_BUILD_DIR:-build-asan}"
  echo "== sanitizer pass (clang, AddressSanitizer, UBSan) in $ASAN_DIR"
  # An older sanitizer build made with another compiler cannot take the fuzz
  # instrumentation: start it afresh.
  if [ -f "$ASAN_DIR/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang' "$ASAN_DIR/CMakeCache.txt"; then
    echo "   $ASAN_DIR was configured without clang: rebuilding it"
    rm -rf "$ASAN_DIR"
  fi
  # MORVEX_FUZZ brings AddressSanitizer and UBSan with it.
  CC=clang CXX=clang++ MORVEX_BUILD_DIR="$ASAN_DIR" bash scripts/build.sh \
    -DMORVEX_FUZZ=ON -DMORVEX_BUILD_TESTS=ON -DMORVEX_BUILD_BENCH=OFF
  # Leak reports are off: Qt's platform plugin and caches keep allocations
  # until exit that the leak checker would report in every test program.
  (
    # Freed memory is kept for reuse, not handed back to the system every few
    # seconds: the painting suites free and allocate pictures all the time,
    # and each hand-back and fresh mapping costs a system call and page
    # faults. It changes no check (the quarantine that finds a use after
    # free is the same).
    export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:allocator_release_to_os_interval_ms=-1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    cd "$ASAN_DIR" && ctest --output-on-failure -j"$SANITIZER_TEST_JOBS"
  )
  report_skips "$ASAN_DIR"
  FUZZ_SECONDS="${MORVEX_FUZZ_SECONDS:-30}"
  if [ "$FUZZ_SECONDS" != "0" ]; then
    echo "== fuzz run, ${FUZZ_SECONDS}s per target"
    MORVEX_FUZZ_DIR="$ASAN_DIR" bash scripts/fuzz.sh "$FUZZ_SECONDS"
  fi
fi
