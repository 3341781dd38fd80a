#!/usr/bin/env bash
# A program that crashes under Wine ends at once, with the fault's address and
# module in its output, rather than waiting behind Wine's crash window until
# the test's time-out. Run inside an X display (with_xvfb.sh), where that
# window would otherwise open.
#   crash_test.sh PROBE.exe WINE-RUN...
set -uo pipefail
probe=$1
shift
module=$(basename "$probe" .exe)
output=$("$@" "$probe" 2>&1)
status=$?
printf '%s\n' "$output"
fail() { echo "FAIL: $*" >&2; exit 1; }
# The status is not what fails a crashed suite: Wine's debugger has ended a
# crashed program with 0 under load. Its report, checked below, is what the
# suites' tests fail on (tests/wine/CMakeLists.txt).
grep -q '^wine: Unhandled ' <<<"$output" ||
  fail "no line of Wine's crash report, on which the suites' tests fail"
grep -q 'page fault on write access to 0x\?0*00000000' <<<"$output" ||
  fail "no line names the page fault at address 0"
grep -Eq "^=>0 0x[0-9a-f]+ in $module " <<<"$output" ||
  fail "the backtrace does not name the module $module"
echo "the crash ended the program (exit $status) with its fault and module in the output"
