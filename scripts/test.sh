#!/usr/bin/env bash
# Sets Odex up and runs every test headless; with --asan, also under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
scripts/setup.sh release
ctest --preset release -j2
# Every fuzz target for a short while (about 3 minutes for the set).
scripts/fuzz.sh 40
if [ "${1:-}" = "--asan" ]; then
  scripts/setup.sh asan
  ctest --preset asan -j2
fi
