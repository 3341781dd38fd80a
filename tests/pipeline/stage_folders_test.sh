#!/usr/bin/env bash
# Each build folder of scripts/run-tests.sh is configured one way only. A
# folder that two stages configure differently keeps the first one's cache
# entries into the second: the Wine scenarios, registered in build-tests by
# the windows-e2e stage, once ran again in the next run's default stage,
# against the previous run's tarnby.exe.
#   stage_folders_test.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
plan=$(scripts/run-tests.sh --plan)
declare -A configured=() by_stage=()
failures=0
stages=0
while read -r stage dir options; do
  stages=$((stages + 1))
  [[ $dir == - ]] && continue
  if [[ -n ${configured[$dir]+set} && ${configured[$dir]} != "$options" ]]; then
    echo "FAIL: $dir is configured by stage ${by_stage[$dir]} with '${configured[$dir]}'" \
         "and by stage $stage with '$options'"
    failures=1
  fi
  configured[$dir]=$options
  by_stage[$dir]=$stage
done <<<"$plan"
listed=$(scripts/run-tests.sh --list | wc -l)
((stages == listed)) || { echo "FAIL: --plan shows $stages stages, --list $listed"; failures=1; }
((failures == 0)) || { echo "$plan"; exit 1; }
echo "PASS: $stages stages, each folder configured one way"
