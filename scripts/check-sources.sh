#!/usr/bin/env bash
# Compiles every source of the libraries, tools, tests, benchmarks and fuzz
# targets alone, as scripts/build.sh does for the developer (one compiler run
# per source, no precompiled header), for its errors and warnings only
# (-Werror: a warning fails the check as an error does): no object is written
# and nothing is linked (MORVEX_SYNTAX_CHECK in CMakeLists.txt). The CI build
# compiles each target in one run on top of precompiled headers, where a
# source that misses an include still compiles; this check fails on it as the
# developer's build does. The fuzz targets are here for their warnings: the
# sanitizer build, the only other one that compiles them, leaves warnings to
# this check. Into ./build-check (or $MORVEX_CHECK_BUILD_DIR), with clang: it
# reads a source a quarter faster than gcc and sees the same headers (both
# use the same standard library and Qt headers), so an include a source lacks
# fails the same way.
#   bash scripts/check-sources.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
BUILD_DIR="${MORVEX_CHECK_BUILD_DIR:-build-check}"
# A check folder configured earlier with another compiler is started afresh.
if [ -f "$BUILD_DIR/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang' "$BUILD_DIR/CMakeCache.txt"; then
  rm -rf "$BUILD_DIR"
fi
export CC=clang CXX=clang++
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVEX_SYNTAX_CHECK=ON \
  -DMORVEX_BUILD_TESTS=ON -DMORVEX_BUILD_BENCH=ON >/dev/null
echo "== every source compiled alone, errors only, in $BUILD_DIR"
# -k 0: every source that fails, not only the first. No source waits for
# another target's (CMAKE_AUTOGEN_ORIGIN_DEPENDS is off in this folder), so a
# library or tool source that fails still leaves the tests and benchmarks
# above it compiled and their failures named in the same run. Warnings fail
# as errors (-Werror).
cmake --build "$BUILD_DIR" -j"$(nproc)" -- -k 0
