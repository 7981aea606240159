#!/usr/bin/env bash
# One command from a fresh Debian 12 machine: install, build, run every test.
# With MORVEX_SANITIZE_PASS=1 a second pass follows: the tests
# built with AddressSanitizer and UBSan into build-asan (or
# $MORVEX_ASAN_BUILD_DIR) and run there, then a short run of every fuzz
# target (MORVEX_FUZZ_SECONDS each, default 30; 0 skips it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
bash scripts/build.sh
BUILD_DIR="${MORVEX_BUILD_DIR:-build}"
export QT_QPA_PLATFORM=offscreen
(cd "$BUILD_DIR" && ctest --output-on-failure -j"$(nproc)" --timeout 300)

if [ "${MORVEX_SANITIZE_PASS:-0}" = "1" ]; then
  ASAN_DIR="${MORVEX_ASAN_BUILD_DIR:-build-asan}"
  echo "== sanitizer pass (AddressSanitizer, UBSan) in $ASAN_DIR"
  MORVEX_BUILD_DIR="$ASAN_DIR" bash scripts/build.sh -DMORVEX_SANITIZE=ON -DMORVEX_BUILD_BENCH=OFF
  # Leak reports are off: Qt's platform plugin and caches keep allocations
  # until exit that the leak checker would report in every test program.
  export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  (cd "$ASAN_DIR" && ctest --output-on-failure -j"$(nproc)" --timeout 600)
  FUZZ_SECONDS="${MORVEX_FUZZ_SECONDS:-30}"
  if [ "$FUZZ_SECONDS" != "0" ]; then
    echo "== fuzz run, ${FUZZ_SECONDS}s per target"
    bash scripts/fuzz.sh "$FUZZ_SECONDS"
  fi
fi
