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
# Benchmarks that open media keep edit journals; they go to a state folder of their own.
state_home=$(mktemp -d)
trap 'rm -rf "$state_home"' EXIT
export XDG_STATE_HOME=$state_home
for program in "${programs[@]}"; do
  echo "== $(basename "$program")"
  "$program"
done
