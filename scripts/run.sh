#!/usr/bin/env bash
# Sets Odex up (packages, build, an empty database when there is none) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh release
bin=build/bin
[ -f "$bin/db/baza.sqlite" ] || "$bin/odexctl" init-db
exec "$bin/odex"
