#!/usr/bin/env bash
# Runs every benchmark of a build and prints its tables. Not part of the tests:
# figures are compared only with baselines measured in the same run.
set -euo pipefail
build=${1:-build}
status=0
for bench in "$build"/bench/tarnby_bench_*; do
  [[ -x $bench ]] || continue
  echo "=== $(basename "$bench")"
  "$bench" || status=1
  echo
done
exit $status
