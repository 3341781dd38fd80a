#!/usr/bin/env bash
# The process ends when its window closes, also while a worker thread still
# runs or waits on the window; what the worker printed is not lost.
# usage: exit_with_worker_test.sh PROGRAM
set -uo pipefail
output=$(QT_QPA_PLATFORM=offscreen timeout 30 "$1" 2>/dev/null)
status=$?
if [[ $status -ne 0 ]]; then
    echo "FAIL: exit status $status (124: it did not end)"
    exit 1
fi
if [[ $output != "worker at work" ]]; then
    echo "FAIL: output was: $output"
    exit 1
fi
echo PASS
