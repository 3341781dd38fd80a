#!/usr/bin/env bash
# Drives the real program on a private X server with a real window manager,
# the way a user meets it: the window appears with its caption, Escape leaves
# it open, and Alt+F4 and the window manager's close request each end the
# process. A click on Online Help reaches the desktop's URL opener
# (xdg-open, here a recording stand-in first on PATH) with the exact address.
# Leaves screenshots in the artifact folder.
#
# usage: xvfb_window_test.sh TARNBY_BINARY ARTIFACT_DIR HELP_ADDRESS
set -euo pipefail

binary=$1
artifacts=$2
help_address=$3
mkdir -p "$artifacts"
work=$(mktemp -d)
# shellcheck source=../support/test_helpers.sh
source "$(dirname "$0")/../support/test_helpers.sh"

cleanup() {
    end_background
    rm -rf "$work"
}
trap cleanup EXIT

require_tools Xvfb openbox xdotool wmctrl xclip import

start_xvfb 1024x768x24 "$work" || fail "Xvfb did not start"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# The desktop's opener, as Qt finds it on PATH: this one writes down how it
# was called, the number of arguments and then one argument a line, and
# opens nothing.
mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<EOF
#!/bin/sh
{ echo "\$#"; printf '%s\n' "\$@"; } >>"$work/opened"
EOF
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 20 wmctrl -m || { cat "$work/openbox.log" >&2; fail "openbox did not start"; }

tarnby_pid=
start_tarnby() {
    "$binary" >>"$work/tarnby.log" 2>&1 &
    tarnby_pid=$!
    pids+=("$tarnby_pid")
    wait_for 30 xdotool search --onlyvisible --pid "$tarnby_pid" --name '^Tarnby$' ||
        { cat "$work/tarnby.log" >&2; fail "no window with the caption Tarnby appeared"; }
    window=$(xdotool search --onlyvisible --pid "$tarnby_pid" --name '^Tarnby$' | head -n1)
    [[ $(xdotool getwindowname "$window") == "Tarnby" ]] || fail "caption is not Tarnby"
    wmctrl -l | grep -q ' Tarnby$' || fail "the window manager does not list Tarnby"
    xdotool windowactivate --sync "$window"
}

clipboard_is() { [[ $(xclip -o -selection clipboard 2>/dev/null) == "$1" ]]; }

# expect_exit SECONDS: the program ends on its own, with status 0.
expect_exit() {
    wait_for "$1" bash -c "! kill -0 $tarnby_pid" || fail "$2: the process is still running"
    local status=0
    wait "$tarnby_pid" || status=$?
    ((status == 0)) || fail "$2: exit status $status"
}

echo "--- start, Escape"
start_tarnby
xdotool key Escape
# The keys after Escape reach the same window: the query box (focused at
# start) takes the text, and copying it proves Escape has been handled and
# the window is still there.
xdotool type --delay 10 "example.org"
xdotool key ctrl+a ctrl+c
wait_for 10 clipboard_is "example.org" || fail "the window did not take keys after Escape"
xdotool key End
kill -0 "$tarnby_pid" || fail "Escape ended the process"
wmctrl -l | grep -q ' Tarnby$' || fail "Escape closed the window"
import -window root "$artifacts/tarnby-desktop.png"
import -frame -window "$window" "$artifacts/tarnby-window.png"
echo "screenshots: $artifacts/tarnby-desktop.png $artifacts/tarnby-window.png"

echo "--- Online Help"
# The button's centre in dialog units (res/TarnbyDialogTemplate.cpp:
# {260, 280, 50, 14} in a client area of 320 x 320), scaled to the window.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" --sync $((WIDTH * 285 / 320)) $((HEIGHT * 287 / 320)) click 1
wait_for 15 test -s "$work/opened" || fail "Online Help did not reach xdg-open"
sleep 0.5  # a second call, if one came, would be here by now
expected=$(printf '1\n%s' "$help_address")
[[ $(cat "$work/opened") == "$expected" ]] ||
    fail "xdg-open got '$(cat "$work/opened")', expected one argument: $help_address"
kill -0 "$tarnby_pid" || fail "Online Help ended the process"
import -window "$window" "$artifacts/tarnby-client.png"

echo "--- Alt+F4"
xdotool key alt+F4
expect_exit 15 "Alt+F4"

echo "--- close request from the window manager"
start_tarnby
wmctrl -c Tarnby
expect_exit 15 "close request"

echo "PASS"
