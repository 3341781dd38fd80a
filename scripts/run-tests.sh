#!/usr/bin/env bash
# Builds Tarnby and runs its test stages: every stage in the table's order,
# or only the ones named. Prints one summary line per stage and a closing
# "N passed, N failed" line over the stages run.
#
#   run-tests.sh [STAGE...]   e.g. run-tests.sh windows package
#   run-tests.sh --list       the stages and what each checks
#   run-tests.sh --plan       each stage's build folder and configure options
set -uo pipefail
cd "$(dirname "$0")/.."

# name|what the stage checks. Each build stage has a build folder of its own,
# configured one way only: a folder configured two ways would hand the second
# stage what the first left in its cache.
STAGES=(
  "format|the sources as the checked-in .clang-format lays them out"
  "default|every suite of the Linux build, end-to-end scenarios included (build-tests)"
  "asan-ubsan|the engine, platform, dialog and thread suites under ASan+UBSan (build-asan)"
  "tsan|the thread suites under ThreadSanitizer (build-tsan)"
  "windows|the 32-bit Windows build with every test program (build-win32): the program files' checks, and the suites under Wine where 32-bit Wine runs"
  "windows-64|the suites again from the 64-bit build (build-win64), where 32-bit Wine cannot run them"
  "windows-e2e|the end-to-end scenarios against tarnby.exe under Wine (build-wine-e2e)"
  "fuzz|the libFuzzer targets for a bounded time (build-fuzz, scripts/run-fuzz.sh)"
  "package|the .deb and the Windows setup made, installed, started and removed (build-package, tests/packaging)"
)

jobs=$(nproc)

# The stages compile the same sources in several folders, and a second run
# compiles what the first one did: a compiler cache serves both. CMake takes
# the launcher from the environment when it configures a new folder, so the
# scripts that a stage calls use it too.
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  # Every stage's folders together outgrow ccache's default 5 GB.
  export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-12G}
fi
plan=0
total_passed=0
total_failed=0
summary=()

# Wine's width, decided once: 32-bit Wine runs the 32-bit program and suites
# where the kernel runs 32-bit code; elsewhere the 64-bit build stands in.
# TARNBY_PRETEND_NO_IA32=1 makes a machine that runs 32-bit code take the
# other path, to try it (wine-run.sh's probe honours it too).
wine_bits=32
scripts/wine-run.sh --bits 32 --probe || wine_bits=64

note_result() {  # NAME PASSED FAILED [NOTE]
  total_passed=$((total_passed + $2))
  total_failed=$((total_failed + $3))
  summary+=("stage $1: $2 passed, $3 failed${4:-}")
}

note_failure() {  # NAME WHAT
  total_failed=$((total_failed + 1))
  summary+=("stage $1: $2")
}

# ctest_stage NAME BUILD_DIR "CMAKE ARGS" "CTEST ARGS" ["TARGETS"]: configures
# and builds the folder (all targets, or TARGET), then runs ctest there.
ctest_stage() {
  local name=$1 dir=$2 cmake_args=$3 ctest_args=$4 target=${5:-}
  if ((plan)); then
    echo "$name $dir $cmake_args"
    return
  fi
  echo "=== stage $name: configure and build ($dir)"
  # shellcheck disable=SC2086
  if ! cmake -S . -B "$dir" -G Ninja -DTARNBY_WERROR=ON $cmake_args >"$dir.configure.log" 2>&1; then
    cat "$dir.configure.log"
    note_failure "$name" "CONFIGURE FAILED"
    return
  fi
  if ! cmake --build "$dir" -j "$jobs" ${target:+--target $target}; then
    note_failure "$name" "BUILD FAILED"
    return
  fi
  echo "=== stage $name: tests"
  local log="$dir/ctest.log"
  # shellcheck disable=SC2086
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" $ctest_args 2>&1 | tee "$log"
  local line
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [[ -z $line ]]; then
    if grep -q 'No tests were found' "$log"; then
      summary+=("stage $name: no tests")
    else
      note_failure "$name" "CTEST DID NOT FINISH"
    fi
    return
  fi
  local failed all disabled note=""
  failed=$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")
  all=$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")
  # Suites that this machine's Wine cannot run are built and disabled.
  disabled=$(grep -cE '^[[:space:]]*[0-9]+ - .* \(Disabled\)$' "$log")
  ((disabled)) && note=" ($disabled built but not run here: ctest lists them as disabled)"
  note_result "$name" $((all - failed)) "$failed" "$note"
}

# script_stage NAME COMMAND...: a stage whose script prints its own result as
# the last line, "P passed, F failed[ (note)]".
script_stage() {
  local name=$1
  shift
  local log
  log=$(mktemp)
  "$@" 2>&1 | tee "$log"
  local line
  line=$(tail -n 1 "$log")
  rm -f "$log"
  if [[ $line =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed(.*)$ ]]; then
    note_result "$name" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" "${BASH_REMATCH[3]}"
  else
    note_failure "$name" "DID NOT FINISH"
  fi
}

# The sources as the checked-in .clang-format lays them out, over the same
# files as `make format`; any difference fails the stage and is shown.
stage_format() {
  if ((plan)); then
    echo "format - (no build folder)"
    return
  fi
  echo "=== stage format"
  local files=()
  mapfile -d '' files < <(find src tests bench fuzz res \( -name '*.cpp' -o -name '*.h' \) -print0)
  if clang-format --dry-run --Werror "${files[@]}"; then
    summary+=("stage format: ${#files[@]} files formatted")
    total_passed=$((total_passed + 1))
  else
    note_failure format "FAILED (run make format)"
  fi
}

stage_default() {
  ctest_stage default build-tests "-DCMAKE_BUILD_TYPE=RelWithDebInfo" ""
}

stage_asan-ubsan() {
  ctest_stage asan-ubsan build-asan \
    "-DCMAKE_BUILD_TYPE=Debug -DTARNBY_SANITIZE=address -DTARNBY_BUILD_BENCH=OFF" \
    "-L engine|platform|gui|thread -LE xvfb|e2e"
}

stage_tsan() {
  ctest_stage tsan build-tsan \
    "-DCMAKE_BUILD_TYPE=Debug -DTARNBY_SANITIZE=thread -DTARNBY_BUILD_BENCH=OFF" "-L thread"
}

# Every machine builds the 32-bit program and its test programs, so a fault
# only the 32-bit compiler sees fails everywhere; where 32-bit Wine cannot run
# them, ctest lists the suites as not run and the file checks still run.
# Where 32-bit Wine cannot run, the real 32-bit tarnby.exe gets a smoke run
# through qemu-user instead (tests/wine/qemu_smoke.sh), and the stage's line
# says which of the two ran.
stage_windows() {
  local runs=ON
  [[ $wine_bits == 32 ]] || runs=OFF
  local before=${#summary[@]}
  ctest_stage windows build-win32 \
    "-DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DTARNBY_WINE_RUNS=$runs" \
    "-L windows"
  ((plan)) && return
  ((${#summary[@]} > before)) || return
  if [[ $wine_bits == 32 ]]; then
    summary[-1]+=" (the 32-bit suites ran under 32-bit Wine)"
    return
  fi
  echo "=== stage windows: smoke run of the 32-bit tarnby.exe under 32-bit Wine through qemu-user"
  local smoke line
  if ! build_e2e_tools >build-wine-e2e.tools.log 2>&1; then
    tail -n 40 build-wine-e2e.tools.log
    line="qemu-user smoke: FAILED (the fake servers could not be built)"
  elif ! cmake --build build-win32 -j "$jobs" --target tarnby >/dev/null; then
    line="qemu-user smoke: FAILED (tarnby.exe could not be built)"
  else
    smoke=$(mktemp)
    tests/wine/qemu_smoke.sh build-win32/wineprefix-qemu build-win32/src/app/tarnby.exe \
      --fake-whoisd "$(find "$PWD/build-wine-e2e" -name fake_whoisd -type f -perm -u+x | head -n 1)" \
      --generator "$(find "$PWD/build-wine-e2e" -name generate-resource-script -type f -perm -u+x | head -n 1)" \
      --replies "$PWD/tests/support/replies" --artifacts "$PWD/build-win32/artifacts/qemu-smoke" 2>&1 |
      tee "$smoke"
    line=$(grep '^qemu-user smoke: ' "$smoke" | tail -n 1)
    rm -f "$smoke"
    [[ -n $line ]] || line="qemu-user smoke: FAILED (it did not finish)"
  fi
  summary[-1]+=" (no 32-bit Wine here); $line"
  case $line in
    "qemu-user smoke: passed") total_passed=$((total_passed + 1)) ;;
    "qemu-user smoke: skipped"*) ;;
    *) total_failed=$((total_failed + 1)) ;;
  esac
}

# The end-to-end scenarios' fake servers, in the windows-e2e stage's folder
# and with its options.
build_e2e_tools() {
  cmake -S . -B build-wine-e2e -G Ninja -DTARNBY_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARNBY_BUILD_BENCH=OFF -DTARNBY_WINDOWS_PROGRAM="$PWD/build-win$wine_bits/src/app/tarnby.exe" &&
    cmake --build build-wine-e2e -j "$jobs" --target fake_whoisd generate-resource-script
}

stage_windows-64() {
  ctest_stage windows-64 build-win64 \
    "-DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake" "-L windows"
}

# build_windows_program BITS: tarnby.exe alone, in build-winBITS.
build_windows_program() {
  local toolchain=cmake/mingw-w64-i686.cmake
  [[ $1 == 64 ]] && toolchain=cmake/mingw-w64-x86_64.cmake
  cmake -S . -B "build-win$1" -G Ninja -DTARNBY_WERROR=ON -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=$toolchain && cmake --build "build-win$1" -j "$jobs" --target tarnby
}

# The end-to-end scenarios against the Windows program that Wine runs here,
# with the fake servers and namespace of a Linux build folder of their own:
# in build-tests, the program's path would stay in the cache, and the next
# default stage would run these scenarios against an old tarnby.exe.
stage_windows-e2e() {
  local program=$PWD/build-win$wine_bits/src/app/tarnby.exe
  if ((!plan)) && [[ ! -f $program ]]; then
    echo "=== stage windows-e2e: building $program"
    if ! build_windows_program "$wine_bits" >"build-win$wine_bits.program.log" 2>&1; then
      tail -n 40 "build-win$wine_bits.program.log"
      note_failure windows-e2e "BUILD OF tarnby.exe FAILED"
      return
    fi
  fi
  ctest_stage windows-e2e build-wine-e2e \
    "-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNBY_BUILD_BENCH=OFF -DTARNBY_WINDOWS_PROGRAM=$program" \
    "-L wine" "fake_whoisd generate-resource-script"
}

stage_fuzz() {
  if ((plan)); then
    echo "fuzz build-fuzz (scripts/run-fuzz.sh)"
    return
  fi
  script_stage fuzz scripts/run-fuzz.sh build-fuzz
}

stage_package() {
  if ((plan)); then
    echo "package build-package (scripts/make-packages.sh)"
    return
  fi
  script_stage package env TARNBY_JOBS="$jobs" TARNBY_WINE_BITS="$wine_bits" \
    bash tests/packaging/run_package_checks.sh build-package
}

stage_names=()
for row in "${STAGES[@]}"; do stage_names+=("${row%%|*}"); done

case ${1:-} in
  --list)
    for row in "${STAGES[@]}"; do printf '%-12s %s\n' "${row%%|*}" "${row#*|}"; done
    exit 0
    ;;
  --plan)
    plan=1
    shift
    ;;
esac

selected=("$@")
explicit=1
if ((${#selected[@]} == 0)); then
  selected=("${stage_names[@]}")
  explicit=0
fi
for name in "${selected[@]}"; do
  if ! declare -F "stage_$name" >/dev/null; then
    echo "run-tests.sh: no stage named '$name'; the stages: ${stage_names[*]}" >&2
    exit 2
  fi
done

for name in "${selected[@]}"; do
  # In a whole run the 64-bit suites stand in only where 32-bit Wine cannot
  # run the 32-bit ones; named, the stage runs anyway.
  if [[ $name == windows-64 && $wine_bits == 32 ]] && ((!explicit && !plan)); then
    summary+=("stage windows-64: not needed (32-bit Wine runs the suites in stage windows)")
    continue
  fi
  if [[ $name == fuzz && ! -d fuzz ]]; then
    continue
  fi
  # Each stage's time on its line: the whole run must stay within CI's hour.
  started=$SECONDS
  entries=${#summary[@]}
  "stage_$name"
  if ((!plan && ${#summary[@]} > entries)); then
    summary[-1]+=" [$((SECONDS - started)) s]"
  fi
done
((plan)) || echo "=== all stages took $SECONDS s"
((plan)) && exit 0

echo
echo "=== summary"
for s in "${summary[@]}"; do echo "$s"; done
echo "$total_passed passed, $total_failed failed"
[[ $total_failed -eq 0 ]]
