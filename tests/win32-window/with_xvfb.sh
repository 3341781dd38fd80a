#!/usr/bin/env bash
# Runs a command with an X server of its own (Xvfb on a free display), for
# the Windows window tests: Wine's windows are X11 windows.
#   with_xvfb.sh COMMAND [ARGS...]
set -euo pipefail
# shellcheck source=../support/test_helpers.sh
source "$(dirname "$0")/../support/test_helpers.sh"

folder=$(mktemp -d)
trap 'end_background; rm -rf "$folder"' EXIT
start_xvfb 1280x1024x24 "$folder" || { echo "with_xvfb.sh: Xvfb did not start" >&2; exit 1; }
"$@"
