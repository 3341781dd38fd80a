#!/usr/bin/env bash
# Builds Tarnby and runs every test suite. Prints one summary line per stage
# and a closing "N passed, N failed" line over all stages.
set -uo pipefail
cd "$(dirname "$0")/.."

jobs=$(nproc)
total_passed=0
total_failed=0
summary=()

# run_stage NAME BUILD_DIR "CMAKE ARGS" "CTEST ARGS"
run_stage() {
  local name=$1 dir=$2 cmake_args=$3 ctest_args=$4
  echo "=== stage $name: configure and build ($dir)"
  # shellcheck disable=SC2086
  if ! cmake -S . -B "$dir" -G Ninja -DTARNBY_WERROR=ON $cmake_args >"$dir.configure.log" 2>&1; then
    cat "$dir.configure.log"
    summary+=("stage $name: CONFIGURE FAILED")
    total_failed=$((total_failed + 1))
    return
  fi
  if ! cmake --build "$dir" -j "$jobs"; then
    summary+=("stage $name: BUILD FAILED")
    total_failed=$((total_failed + 1))
    return
  fi
  echo "=== stage $name: tests"
  local log="$dir/ctest.log"
  # shellcheck disable=SC2086
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" $ctest_args 2>&1 | tee "$log"
  local line passed failed
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [[ -z $line ]]; then
    if grep -q 'No tests were found' "$log"; then
      summary+=("stage $name: no tests")
      return
    fi
    summary+=("stage $name: CTEST DID NOT FINISH")
    total_failed=$((total_failed + 1))
    return
  fi
  failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  local all
  all=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")
  passed=$((all - failed))
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
  summary+=("stage $name: $passed passed, $failed failed")
}

run_stage default build-tests "-DCMAKE_BUILD_TYPE=RelWithDebInfo" ""

echo
echo "=== summary"
for s in "${summary[@]}"; do echo "$s"; done
echo "$total_passed passed, $total_failed failed"
[[ $total_failed -eq 0 ]]
