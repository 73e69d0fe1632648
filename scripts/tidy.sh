#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) on the project's own .cpp files, with the compile
# commands of a configured build directory (default build/); fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
[ -f "$build/compile_commands.json" ] || { echo "tidy: $build/compile_commands.json is missing (configure first)" >&2; exit 1; }
jobs="${ODEX_TIDY_JOBS:-2}"
# Only the sources of the tree: generated moc and resource files under the build directories
# are left out.
files=$(git ls-files '*.cpp' | grep -v '^build')
start=$(date +%s)
printf '%s\n' $files | sed "s|^|$PWD/|" | xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet 2>/dev/null
echo "tidy: $(printf '%s\n' $files | wc -l) files clean in $(( $(date +%s) - start )) s"
