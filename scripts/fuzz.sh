#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang 14, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each on the seed corpora and the inputs that once crashed
# a target. Fails on any finding; the input that caused it is kept in build-fuzz/findings/ and
# belongs in fuzz/regressions/<target>/ once the fault is mended.
#   scripts/fuzz.sh           every seed and past finding once, under the sanitizers: the same
#                             inputs every time, as the test command runs it
#   scripts/fuzz.sh SECONDS   a random search of SECONDS per target from there, for new faults
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings=build-fuzz/findings
mkdir -p "$findings"
status=0
for target in prt fr3 expression filter; do
  case $target in
    prt|fr3) seeds=(reports/Rapoarte tests/report/fixtures) ;;
    *) seeds=("fuzz/seeds/$target") ;;
  esac
  corpus="$work/corpus-$target"
  mkdir -p "$corpus"
  for folder in "${seeds[@]}" "fuzz/regressions/$target"; do
    cp "$folder"/* "$corpus"/
  done
  log="$work/$target.log"
  # Leak reports are off: Qt keeps global objects alive until exit.
  if [ -n "$seconds" ]; then
    search=(-max_total_time="$seconds")
  else
    search=(-runs=0)
  fi
  if "build-fuzz/bin/fuzz_$target" "${search[@]}" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
       -detect_leaks=0 -artifact_prefix="$findings/$target-" "$corpus" >"$log" 2>&1; then
    if [ -n "$seconds" ]; then
      runs=$(grep -o 'Done [0-9]* runs' "$log" | grep -o '[0-9]*' || echo "?")
      echo "fuzz_$target: $runs executions in $seconds s, no finding"
    else
      echo "fuzz_$target: $(ls "$corpus" | wc -l) seeds and past findings, no finding"
    fi
  else
    echo "fuzz_$target: FINDING (input kept in $findings/)"
    tail -40 "$log"
    status=1
  fi
done
exit $status
