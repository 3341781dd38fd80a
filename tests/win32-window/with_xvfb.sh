#!/usr/bin/env bash
# Runs a command with an X server of its own (Xvfb on a free display), for
# the Windows window tests: Wine's windows are X11 windows.
#   with_xvfb.sh COMMAND [ARGS...]
set -euo pipefail

number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -f "$number_file"' EXIT
for _ in $(seq 1 200); do
  [[ -s $number_file ]] && break
  kill -0 $xvfb 2>/dev/null || { echo "with_xvfb.sh: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[[ -s $number_file ]] || { echo "with_xvfb.sh: Xvfb reported no display" >&2; exit 1; }
export DISPLAY=:$(tr -d '\n' <"$number_file")
"$@"
