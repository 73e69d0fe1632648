#!/usr/bin/env bash
# Sets Odex up (packages, build, an empty database when there is none, or with --demo the
# demonstration fleet) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release
bin=build/bin
# A new database is empty, or with --demo holds the demonstration fleet.
if [ ! -f "$bin/db/baza.sqlite" ]; then
  if [ "${1:-}" = "--demo" ]; then "$bin/odexctl" demo-data; else "$bin/odexctl" init-db; fi
fi
exec "$bin/odex"
