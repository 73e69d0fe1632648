#!/usr/bin/env bash
# Sets Odex up and runs every test headless, the build with warnings as errors; with --asan,
# also the tests under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
scripts/setup.sh ci
# The layout check: it takes seconds.
scripts/format-check.sh
# The PostgreSQL tests run against a server of their own, stopped at the end whatever happens.
pgdir=$(scripts/pg-test-server.sh start)
trap 'scripts/pg-test-server.sh stop "$pgdir"' EXIT
ODEX_TEST_PG_URL=$(scripts/pg-test-server.sh url "$pgdir")
export ODEX_TEST_PG_URL
ctest --preset ci -j2
# Static analysis of the project's own sources, with the compile commands of the ci build.
scripts/tidy.sh build
# Every fuzz target on its seeds and past findings, under the sanitizers: the same inputs on every
# run (a random search finds new faults at random; it runs by hand, scripts/fuzz.sh SECONDS).
scripts/fuzz.sh
if [ "${1:-}" = "--asan" ]; then
  scripts/setup.sh asan
  ctest --preset asan -j2
fi
