#!/usr/bin/env bash
# Checks that the project's C++ files are laid out as .clang-format says; fails on a difference
# and names the files.  scripts/format-check.sh --fix FILE... lays the given files out.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format)
# Files written before the check that still differ wait in format-pending.txt (one path a line,
# # starts a comment); each leaves the list once reformatted.
pending=scripts/format-pending.txt
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -vxF -f <(grep -v '^#' "$pending"))
start=$(date +%s)
if [ "${1:-}" = "--fix" ]; then
  shift
  exec "$format" -i "$@"
fi
if report=$("$format" --dry-run --Werror "${files[@]}" 2>&1); then
  echo "format: ${#files[@]} files laid out as .clang-format says in $(( $(date +%s) - start )) s"
  exit 0
fi
grep -o '^[^:]*\.\(cpp\|h\):' <<<"$report" | sort -u | tr -d ':' >&2
echo "format: the files above differ from .clang-format (scripts/format-check.sh --fix FILE... lays them out)" >&2
exit 1
