#!/usr/bin/env bash
# Runs every benchmark program built into the given folder, one after the other.
set -euo pipefail
dir=${1:-build/bench}
shopt -s nullglob
programs=("$dir"/bench_*)
if [ ${#programs[@]} -eq 0 ]; then
  echo "no benchmarks built"
  exit 0
fi
for program in "${programs[@]}"; do
  echo "== $(basename "$program")"
  "$program"
done
