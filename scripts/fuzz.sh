#!/usr/bin/env bash
# Runs each ground-truth fuzz target for FUZZ_SECONDS (default 60), starting from the inputs
# kept in tests/fuzz/<target>/. A crashing input is left in <build>/crashes/<target>/; copy it
# into tests/fuzz/<target>/ so that test_gt replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
status=0
for target in text xml; do
  corpus="$build/corpus/$target"
  crashes="$build/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  cp -n tests/fuzz/"$target"/* "$corpus"/
  echo "== fuzz_${target}_loader for ${seconds} s"
  if ! "$build/fuzz/fuzz_${target}_loader" -max_total_time="$seconds" -max_len=8192 \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$crashes/" \
      "$corpus"; then
    echo "fuzz_${target}_loader found a failing input in $crashes"
    status=1
  fi
done
exit $status
