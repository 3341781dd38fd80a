#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# ($TARNBY_FUZZ_SECONDS, default 60) on a corpus made from the sample
# replies. The last line says "P passed, F failed (figures of each target)".
#   run-fuzz.sh [BUILD_DIR]      default build-fuzz
set -uo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-fuzz}
seconds=${TARNBY_FUZZ_SECONDS:-60}
jobs=$(nproc)

echo "=== stage fuzz: configure and build ($dir)"
if ! CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
     -DTARNBY_BUILD_GUI=OFF -DTARNBY_BUILD_TESTS=OFF -DTARNBY_BUILD_BENCH=OFF \
     -DTARNBY_BUILD_FUZZ=ON >"$dir.configure.log" 2>&1 || ! cmake --build "$dir" -j "$jobs"; then
  cat "$dir.configure.log"
  echo "0 passed, 1 failed (BUILD FAILED)"
  exit 1
fi
passed=0
failed=0
figures=()
for target in "$dir"/fuzz/fuzz_*; do
  [[ -x $target ]] || continue
  name=$(basename "$target")
  corpus="$dir/corpus/$name"
  log="$dir/$name.log"
  mkdir -p "$corpus" "$dir/artifacts"
  # RDAP targets start from the real RDAP replies, the others from whois replies.
  if [[ $name == fuzz_rdap_* ]]; then
    cp ../shared/rdap-replies/*.json tests/support/rdap-replies/*.json \
      tests/support/rdap-handmade/*.json fuzz/corpus/rdap/*.json "$corpus"/ 2>/dev/null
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
  runs=$(sed -nE 's/^Done ([0-9]+) runs in ([0-9]+) second.*/\1 runs in \2 s/p' "$log" | tail -n 1)
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -n 1)
  figures+=("$name ${runs:-no figures}, ${cov:-cov: ?}")
done
joined=$(IFS=';'; echo "${figures[*]}")
echo "$passed passed, $failed failed (${joined//;/; })"
((failed == 0))
