#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UBSan) into
# ./build-fuzz (or $MORVEX_FUZZ_DIR) and runs each one for N seconds
# (first argument, default 60) from a seed corpus written by the test image
# builder and the simulator. Further arguments name the targets to run
# (default: all). Findings go to <build>/artifacts/<target>/; the script
# fails when any target found one. MORVEX_FUZZ_PARALLEL (default 1) targets
# run at the same time, each on one core.
#   bash scripts/fuzz.sh 60
#   bash scripts/fuzz.sh 600 fuzz_interval fuzz_reply
#   MORVEX_FUZZ_PARALLEL=2 bash scripts/fuzz.sh 60
set -euo pipefail
cd "$(dirname "$0")/.."
SECS="${1:-60}"
shift || true
BUILD_DIR="${MORVEX_FUZZ_DIR:-build-fuzz}"
GEN=()
if command -v ninja >/dev/null 2>&1; then GEN=(-G Ninja); fi
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" "${GEN[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMORVEX_FUZZ=ON -DMORVEX_BUILD_TESTS=OFF -DMORVEX_BUILD_BENCH=OFF
else
  cmake -S . -B "$BUILD_DIR" >/dev/null
fi
TARGETS=("$@")
if [ ${#TARGETS[@]} -eq 0 ]; then
  TARGETS=()
  for f in fuzz/fuzz_*.cpp; do TARGETS+=("$(basename "$f" .cpp)"); done
fi
cmake --build "$BUILD_DIR" -j"$(nproc)" --target morvex_fuzz_seeds "${TARGETS[@]}"

# Seeds: the simulator's answers to every command it knows, with and without
# parameters, and image areas from the test image builder.
mapfile -t COMMANDS < <(grep -ohE '"[A-Z0-9]{2},[RW],"' tools/simulator/InstrumentSimulator.cpp | tr -d '"' | sort -u)
PARAMS=()
for c in "${COMMANDS[@]}"; do PARAMS+=("$c" "${c}00,00" "${c}0"); done
rm -rf "$BUILD_DIR/seeds"
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/fuzz/morvex_fuzz_seeds" "$BUILD_DIR/seeds" "${PARAMS[@]}"

# Longest input per target: a whole block for the block targets (longer and
# shorter inputs try the parsers at the buffer's end), several records of the
# area for the whole-image targets, two whole settings image texts for the
# setting change decoder.
max_len() {
  case "$1" in
    fuzz_interval) echo 16384 ;;
    fuzz_alarmtrend) echo 20000 ;;
    fuzz_alarm_block) echo 16400 ;;
    fuzz_interval_block) echo 4096 ;;
    fuzz_history) echo 1024 ;;
    fuzz_events) echo 600 ;;
    fuzz_settingchange) echo 2100 ;;
    fuzz_snapshot) echo 512 ;;
    fuzz_receive) echo 2048 ;;
    *) echo 1024 ;;
  esac
}

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
# One target's run; its log is <build>/fuzz-<name>.log. Fails on a finding.
run_target() {
  local t="$1" name="${1#fuzz_}"
  local corpus="$BUILD_DIR/corpus/$name" artifacts="$BUILD_DIR/artifacts/$name"
  local log="$BUILD_DIR/fuzz-$name.log"
  mkdir -p "$corpus" "$artifacts"
  local seeds=()
  [ -d "$BUILD_DIR/seeds/$name" ] && seeds=("$BUILD_DIR/seeds/$name")
  QT_QPA_PLATFORM=offscreen "$BUILD_DIR/fuzz/$t" -max_total_time="$SECS" -timeout=30 -rss_limit_mb=2560 \
    -max_len="$(max_len "$t")" -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$corpus" "${seeds[@]}" >"$log" 2>&1
}

report() {
  local t="$1" rc="$2" name="${1#fuzz_}"
  local log="$BUILD_DIR/fuzz-$name.log"
  if [ "$rc" -ne 0 ]; then
    echo "!! $t found a fault; see $log and $BUILD_DIR/artifacts/$name/"
    grep -E "ERROR|runtime error|SUMMARY|fuzz check failed" "$log" | head -5 || true
  fi
  echo "== $t: $(grep -E 'stat::number_of_executed_units' "$log" | awk '{print $2}') runs in ${SECS}s"
}

PARALLEL="${MORVEX_FUZZ_PARALLEL:-1}"
failed=0
declare -A PIDS=()
for t in "${TARGETS[@]}"; do
  while [ "${#PIDS[@]}" -ge "$PARALLEL" ]; do
    wait -n || true
    for done_t in "${!PIDS[@]}"; do
      if ! kill -0 "${PIDS[$done_t]}" 2>/dev/null; then
        rc=0; wait "${PIDS[$done_t]}" || rc=$?
        [ "$rc" -ne 0 ] && failed=1
        report "$done_t" "$rc"
        unset "PIDS[$done_t]"
      fi
    done
  done
  run_target "$t" &
  PIDS[$t]=$!
done
for t in "${!PIDS[@]}"; do
  rc=0; wait "${PIDS[$t]}" || rc=$?
  [ "$rc" -ne 0 ] && failed=1
  report "$t" "$rc"
done
exit $failed
