# Helpers of the tests written in bash; sourced, not run. A test that counts
# its failures instead of stopping at the first defines its own fail().

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# wait_for SECONDS COMMAND...: polls until the command succeeds; returns 1
# when the time is up first, so the caller can say what it waited for.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

# require_tools TOOL...: stops at the first tool that is not installed.
require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null ||
            { echo "FAIL: $tool is not installed (scripts/install-deps.sh installs it)" >&2; exit 1; }
    done
}

# Background processes the test started (pids+=($!)); end_background ends
# them and waits for them, for the test's exit trap.
pids=()
end_background() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
}

# start_xvfb SCREEN FOLDER: an X server of the test's own, on a display number
# Xvfb picks free and reports, exported as DISPLAY. Its process joins pids;
# its log is FOLDER/xvfb.log, shown when it does not start.
#   start_xvfb 1024x768x24 "$work" || fail "Xvfb did not start"
start_xvfb() {
    local screen=$1 folder=$2
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
    pids+=($!)
    if ! wait_for 20 test -s "$folder/display"; then
        cat "$folder/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=":$(head -n1 "$folder/display")"
}
