#!/usr/bin/env bash
# Configures and builds into ./build (or $MORVEX_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${MORVEX_BUILD_DIR:-build}"
GEN=()
if command -v ninja >/dev/null 2>&1; then GEN=(-G Ninja); fi
# MORVEX_CI_BUILD=1 (set by .ci/run): a build made for one run of the tests,
# with less debug information, precompiled headers and one compiler run per
# target (see MORVEX_CI_BUILD in CMakeLists.txt), and without the benchmarks,
# which a run of the tests does not run (the source check still compiles
# their sources: scripts/check-sources.sh). Given at every configure either
# way, so a folder once built for CI is the developer's build again without
# it (the precompiled headers and the unity build follow it, the benchmarks
# come back).
if [ "${MORVEX_CI_BUILD:-0}" = "1" ]; then
  set -- -DMORVEX_CI_BUILD=ON -DMORVEX_BUILD_BENCH=OFF "$@"
else
  set -- -DMORVEX_CI_BUILD=OFF -DMORVEX_BUILD_BENCH=ON "$@"
fi
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" "${GEN[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
else
  cmake -S . -B "$BUILD_DIR" "$@" >/dev/null
fi
cmake --build "$BUILD_DIR" -j"$(nproc)"
