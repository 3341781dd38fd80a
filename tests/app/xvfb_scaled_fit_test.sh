#!/usr/bin/env bash
# The window on a small screen at 150 % scale (1280 x 720 is 853 x 480
# logical pixels), under a real window manager: too tall even at its smallest
# font, it lets its output box give up height, so the whole window, frame and
# every control, opens on the screen, centred across it and top to bottom.
# Leaves a screenshot in the artifact folder.
#
# usage: xvfb_scaled_fit_test.sh TARNBY_BINARY ARTIFACT_DIR
set -euo pipefail

binary=$1
artifacts=$2
mkdir -p "$artifacts"
work=$(mktemp -d)
# shellcheck source=../support/test_helpers.sh
source "$(dirname "$0")/../support/test_helpers.sh"
screen_w=1280
screen_h=720

cleanup() {
    end_background
    rm -rf "$work"
}
trap cleanup EXIT

require_tools Xvfb openbox xdotool wmctrl xprop xwininfo import

start_xvfb "${screen_w}x${screen_h}x24" "$work" || fail "Xvfb did not start"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 20 wmctrl -m || { cat "$work/openbox.log" >&2; fail "openbox did not start"; }

QT_SCALE_FACTOR=1.5 "$binary" >"$work/tarnby.log" 2>&1 &
tarnby_pid=$!
pids+=("$tarnby_pid")
wait_for 30 xdotool search --onlyvisible --pid "$tarnby_pid" --name '^Tarnby$' ||
    { cat "$work/tarnby.log" >&2; fail "no window with the caption Tarnby appeared"; }
window=$(xdotool search --onlyvisible --pid "$tarnby_pid" --name '^Tarnby$' | head -n1)

# The frame the window manager drew: left, right, top, bottom.
frame_known() { xprop -id "$window" _NET_FRAME_EXTENTS | grep -q '='; }
wait_for 10 frame_known || fail "the window manager reports no frame for the window"
read -r f_left f_right f_top f_bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
    sed 's/.*= //; s/,//g')
info=$(xwininfo -id "$window")
x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
w=$(awk '/Width:/ {print $NF}' <<<"$info")
h=$(awk '/Height:/ {print $NF}' <<<"$info")
left=$((x - f_left))
top=$((y - f_top))
right=$((x + w + f_right))
bottom=$((y + h + f_bottom))
echo "client ${w}x${h} at ${x},${y}; frame ${left},${top} to ${right},${bottom}"
import -window root "$artifacts/tarnby-scaled-desktop.png" || true

((top >= 0)) || fail "the title bar is above the screen (frame top $top)"
((left >= 0 && right <= screen_w)) || fail "the window sticks out at a side ($left..$right)"
gap=$(((left + screen_w - right) - (left + left)))
((gap >= -4 && gap <= 4)) || fail "not centred across the screen (left $left, right $((screen_w - right)))"
((bottom <= screen_h)) || fail "the window's foot is below the screen (frame bottom $bottom)"
gap=$(((screen_h - bottom) - top))
((gap >= -f_top - 4 && gap <= f_top + 4)) || fail "not centred top to bottom ($top, $bottom)"
kill -0 "$tarnby_pid" || fail "the program ended"
echo "PASS"
