#!/usr/bin/env bash
# What the program has loaded once its window shows: the toolkit, not the
# network's libraries. libcurl, libproxy, libidn2, libpsl and the TLS,
# Kerberos and LDAP libraries behind them wait in the network module for the
# first lookup that needs them; a start that loads any of them (linked into
# the program again, or the module loaded before the first paint) fails.
# usage: startup_libraries_test.sh TARNBY_BINARY
set -euo pipefail
binary=$1
work=$(mktemp -d)
# shellcheck source=../support/test_helpers.sh
source "$(dirname "$0")/../support/test_helpers.sh"
trap 'end_background; rm -rf "$work"' EXIT

require_tools Xvfb xdotool
start_xvfb 1024x768x24 "$work" || fail "Xvfb did not start"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

"$binary" >"$work/tarnby.log" 2>&1 &
tarnby=$!
pids+=("$tarnby")
wait_for 30 xdotool search --onlyvisible --pid "$tarnby" --name '^Tarnby$' ||
    { cat "$work/tarnby.log" >&2; fail "no window named Tarnby"; }
# What the start does right after the mapping counts too.
sleep 0.5
cp "/proc/$tarnby/maps" "$work/maps" || fail "the program ended after showing its window"
grep -q 'libQt6Widgets\.so' "$work/maps" || fail "the maps read are not the program's"

loaded=$(grep -oE '/[^ ]*/(tarnby-network|libcurl|libproxy|libidn2|libpsl|libgnutls|libssl|libkrb5|libldap)[^/ ]*\.so[^/ ]*' \
    "$work/maps" | sort -u || true)
[[ -z $loaded ]] || fail "loaded before the first lookup: $(tr '\n' ' ' <<<"$loaded")"
echo "PASS: the window shows with none of the network's libraries loaded"
