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

run_fuzz_stage() {
  local dir=build-fuzz seconds=${TARNBY_FUZZ_SECONDS:-60}
  echo "=== stage fuzz: configure and build ($dir)"
  if ! CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
       -DTARNBY_BUILD_GUI=OFF -DTARNBY_BUILD_TESTS=OFF -DTARNBY_BUILD_BENCH=OFF \
       -DTARNBY_BUILD_FUZZ=ON >"$dir.configure.log" 2>&1 || ! cmake --build "$dir" -j "$jobs"; then
    cat "$dir.configure.log"
    summary+=("stage fuzz: BUILD FAILED")
    total_failed=$((total_failed + 1))
    return
  fi
  local passed=0 failed=0 target figures=()
  for target in "$dir"/fuzz/fuzz_*; do
    [[ -x $target ]] || continue
    local name corpus log
    name=$(basename "$target")
    corpus="$dir/corpus/$name"
    log="$dir/$name.log"
    mkdir -p "$corpus" "$dir/artifacts"
    # RDAP targets start from the real RDAP replies, the others from whois replies.
    if [[ $name == fuzz_rdap_* ]]; then
      cp ../shared/rdap-replies/*.json tests/support/rdap-replies/*.json "$corpus"/ 2>/dev/null
    else
      cp ../shared/whois-replies/*.txt fuzz/corpus/* "$corpus"/ 2>/dev/null
    fi
    echo "=== stage fuzz: $name for ${seconds}s"
    # A failing input is kept under $dir/artifacts, not in the source tree.
    if "$target" -max_total_time="$seconds" -max_len=70000 -timeout=10 \
         -artifact_prefix="$dir/artifacts/$name-" "$corpus" >"$log" 2>&1; then
      tail -n 2 "$log"
      passed=$((passed + 1))
    else
      tail -n 40 "$log"
      failed=$((failed + 1))
    fi
    # "#N DONE cov: C ..." and "Done N runs in S second(s)" close a clean run.
    local runs cov
    runs=$(sed -nE 's/^Done ([0-9]+) runs in ([0-9]+) second.*/\1 runs in \2 s/p' "$log" | tail -n 1)
    cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -n 1)
    figures+=("$name ${runs:-no figures}, ${cov:-cov: ?}")
  done
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
  local joined
  joined=$(IFS=';'; echo "${figures[*]}")
  summary+=("stage fuzz: $passed passed, $failed failed (${joined//;/; })")
}

# Every suite, the end-to-end ones included.
run_stage default build-tests "-DCMAKE_BUILD_TYPE=RelWithDebInfo" ""

# The engine and the dialog again under AddressSanitizer + UndefinedBehaviorSanitizer.
run_stage asan-ubsan build-asan \
  "-DCMAKE_BUILD_TYPE=Debug -DTARNBY_SANITIZE=address -DTARNBY_BUILD_BENCH=OFF" \
  "-L engine|gui|thread -LE xvfb|e2e"

# The threading tests under ThreadSanitizer.
run_stage tsan build-tsan \
  "-DCMAKE_BUILD_TYPE=Debug -DTARNBY_SANITIZE=thread -DTARNBY_BUILD_BENCH=OFF" \
  "-L thread"

# The Windows build: the 32-bit program with its file checks, and the engine
# and platform suites under Wine. A kernel without 32-bit support runs no
# 32-bit Wine; the suites then run from the same sources built for 64-bit.
run_stage windows build-win32 \
  "-DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake" "-L windows"
if ! scripts/wine-run.sh --bits 32 --probe; then
  run_stage windows-64 build-win64 \
    "-DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake" "-L windows"
fi

# The fuzz targets for a bounded time on a corpus made from the sample replies.
if [[ -d fuzz ]]; then
  run_fuzz_stage
fi

echo
echo "=== summary"
for s in "${summary[@]}"; do echo "$s"; done
echo "$total_passed passed, $total_failed failed"
[[ $total_failed -eq 0 ]]
