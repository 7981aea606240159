#!/usr/bin/env bash
# One command from a fresh Debian 12 machine: install, build, start the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
bash scripts/build.sh
BUILD_DIR="${MORVEX_BUILD_DIR:-build}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting the program under a virtual X server (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$BUILD_DIR/morvex" "$@"
fi
exec "$BUILD_DIR/morvex" "$@"
