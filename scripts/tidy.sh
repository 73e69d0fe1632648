#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) on the project's own .cpp files, with the compile
# commands of a configured build directory (default build/); fails on any finding.
#   scripts/tidy.sh [BUILD_DIR]      ODEX_TIDY_JOBS=n runs n at once (default 2)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
[ -f "$build/compile_commands.json" ] || { echo "tidy: $build/compile_commands.json is missing (configure first)" >&2; exit 1; }
jobs="${ODEX_TIDY_JOBS:-2}"
# The tree's own sources that the build compiles: generated moc and resource files under the
# build directory, and sources of other presets (the fuzz targets), are left out.
list=$(mktemp)
trap 'rm -f "$list"' EXIT
python3 - "$build/compile_commands.json" "$PWD" >"$list" <<'PY'
import json, os, subprocess, sys
compiled = {os.path.realpath(e["file"]) for e in json.load(open(sys.argv[1]))}
tracked = subprocess.check_output(["git", "ls-files", "*.cpp"], text=True).split()
for f in tracked:
    path = os.path.realpath(os.path.join(sys.argv[2], f))
    if path in compiled:
        print(path)
PY
start=$(date +%s)
status=0
xargs -a "$list" -P "$jobs" -n 4 clang-tidy -p "$build" --quiet 2>/dev/null || status=$?
if [ "$status" -ne 0 ]; then
  echo "tidy: findings above (checks and their reasons in .clang-tidy)" >&2
  exit 1
fi
echo "tidy: $(wc -l <"$list") files clean in $(( $(date +%s) - start )) s"
