#!/usr/bin/env bash
# What a screen reader on the Linux desktop hears: the real program runs on a
# private X server, with a session bus and the accessibility bus of its own
# (at-spi2-core's bus launcher), its accessibility bridge forced on; a walk
# of that bus checks the role each query kind, "Recuse" and the output box
# are announced with, and, after Ctrl+F, the names of the find box's field
# and buttons.
#
# usage: atspi_roles_test.sh TARNBY_BINARY
set -euo pipefail

binary=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
# shellcheck source=../support/test_helpers.sh
source "$here/../support/test_helpers.sh"

cleanup() {
    end_background
    rm -rf "$work"
}
trap cleanup EXIT

require_tools Xvfb dbus-run-session xdotool
# Debian's interpreter, where Debian's D-Bus binding is installed (another
# python3 may come first on PATH).
python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher
[[ -x $launcher ]] || fail "$launcher is missing (scripts/install-deps.sh installs at-spi2-core)"
[[ -x $python ]] && "$python" -c 'import dbus' 2>/dev/null || fail "python3-dbus is missing (scripts/install-deps.sh)"

start_xvfb 1024x768x24 "$work" || fail "Xvfb did not start"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM AT_SPI_BUS_ADDRESS
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export NO_AT_BRIDGE=0

# Inside the private session bus: the launcher owns org.a11y.Bus and starts
# the accessibility bus and its registry; then the program; then the walk.
cat >"$work/session.sh" <<INNER
#!/usr/bin/env bash
set -u
"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
launcher_pid=\$!
"$binary" >"$work/tarnby.log" 2>&1 &
tarnby_pid=\$!
"$python" "$here/atspi_walk.py" Tarnby \
    Domain="radio button" Registrar="radio button" "Name Server"="radio button" \
    IP="radio button" Raw="radio button" Recuse="check box" Whois="push button" \
    "Lookup results"="text"
status=\$?
# Ctrl+F, typed as a user types it: the find box's field, option and
# buttons come onto the bus with their names.
if [[ \$status == 0 ]]; then
    xdotool search --sync --name '^Tarnby\$' windowfocus --sync key --clearmodifiers ctrl+f
    "$python" "$here/atspi_walk.py" Tarnby \
        "Find what"="text" "Match case"="check box" Up="radio button" Down="radio button" \
        "Find Next"="push button" Close="push button"
    status=\$?
fi
kill "\$tarnby_pid" "\$launcher_pid" 2>/dev/null
wait "\$tarnby_pid" "\$launcher_pid" 2>/dev/null
exit \$status
INNER
chmod +x "$work/session.sh"
if ! dbus-run-session -- "$work/session.sh"; then
    echo "--- program's output" >&2
    cat "$work/tarnby.log" >&2 || true
    echo "--- bus launcher's output" >&2
    cat "$work/launcher.log" >&2 || true
    fail "the accessibility bus does not announce every control as expected"
fi
echo "PASS: AT-SPI announces the query kinds as radio buttons"
