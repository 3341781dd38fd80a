#!/usr/bin/env bash
# Without a display the program says in one line how to run it and ends with
# a failure status, instead of the toolkit's abort. Two cases: no display
# named at all, and a display named that does not exist.
# usage: no_display_test.sh TARNBY_BINARY
set -uo pipefail
binary=$1
expected="tarnby: no display found; run it in a desktop session or under xvfb-run"
failed=0

check() {
    local name=$1
    shift
    local output status
    output=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$binary" 2>&1)
    status=$?
    if [[ $status -eq 0 || $status -ge 128 ]]; then
        echo "FAIL ($name): exit status $status, want a plain failure"
        failed=1
    fi
    if [[ $output != "$expected" ]]; then
        echo "FAIL ($name): output was:"
        echo "$output"
        failed=1
    fi
}

check "no DISPLAY" -u DISPLAY
# A display number nobody serves (the socket directory has no such entry).
check "unreachable DISPLAY" DISPLAY=:4711
((failed == 0)) && echo PASS
exit $failed
