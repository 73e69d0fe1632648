#!/usr/bin/env bash
# Sets Odex up and runs every test headless, the build with warnings as errors; with --asan,
# also the tests under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
scripts/setup.sh ci
ctest --preset ci -j2
# Every fuzz target for a short while (about 3 minutes for the set).
scripts/fuzz.sh 40
if [ "${1:-}" = "--asan" ]; then
  scripts/setup.sh asan
  ctest --preset asan -j2
fi
