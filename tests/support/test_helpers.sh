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

# Xvfb compiles its keymap into /var/lib/xkb/server-N.xkm, N being its display
# number; under -displayfd the number is not chosen yet, so every server
# writes server-0.xkm. Servers starting at the same moment (ctest -j) then
# overwrite and remove each other's file, and one of them ends with "Failed
# to activate virtual core keyboard". Where a mount namespace can be made,
# each server gets a keymap folder of its own; unshare and sh exec, so the
# pid started is the server's.
xvfb_command=(Xvfb)
if [[ -d /var/lib/xkb ]] && unshare --mount true 2>/dev/null; then
    # shellcheck disable=SC2016 # expanded by the inner shell
    xvfb_command=(unshare --mount sh -c 'mount -t tmpfs tmpfs /var/lib/xkb 2>/dev/null; exec Xvfb "$@"' Xvfb)
fi

# start_xvfb SCREEN FOLDER: an X server of the test's own, on a display number
# Xvfb picks free and reports, exported as DISPLAY. Its process joins pids;
# its log is FOLDER/xvfb.log, shown when it does not start.
#   start_xvfb 1024x768x24 "$work" || fail "Xvfb did not start"
start_xvfb() {
    local screen=$1 folder=$2
    "${xvfb_command[@]}" -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
    pids+=($!)
    if ! wait_for 20 test -s "$folder/display"; then
        cat "$folder/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=":$(head -n1 "$folder/display")"
}
