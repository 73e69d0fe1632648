#!/usr/bin/env bash
# Installs what Odex needs from Debian and builds it (preset "release" unless told otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"

packages=(cmake ninja-build g++ qt6-base-dev libqt6sql6-sqlite qt6-svg-dev libqt6svg6-dev
          qt6-charts-dev libsodium-dev fonts-liberation xvfb xauth poppler-utils libbenchmark-dev sqlite3 libsqlite3-dev ccache
          clang-14 libclang-rt-14-dev
          libzint-dev
          qt6-l10n-tools qt6-tools-dev
          postgresql-15 libqt6sql6-psql libpq-dev
          clang-tidy clang-format)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
