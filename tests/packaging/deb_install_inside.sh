#!/usr/bin/env bash
# Inside the throwaway root: apt-get installs the package (offline: every
# dependency is already on the machine), the installed /usr/bin/tarnby opens
# its window on a private X server, and apt-get purges the package again,
# leaving none of its files.
#
# usage: deb_install_inside.sh PACKAGE.deb PATHS ARTIFACT_DIR
set -euo pipefail
deb=$1
paths=$2
artifacts=$3
export DEBIAN_FRONTEND=noninteractive
# Copied beside this script into the throwaway root (deb_install_root.sh).
# shellcheck source=../support/test_helpers.sh
source "$(dirname "$0")/test_helpers.sh"

dpkg-query -W tarnby >/dev/null 2>&1 && fail "tarnby is installed before the test"

# With no package sources, apt can only take what is on the machine already:
# a dependency missing here fails the install instead of a download.
mkdir -p /tmp/no-sources
no_sources=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=/tmp/no-sources)
echo "apt-get install $deb"
apt-get install -y -q "${no_sources[@]}" "$deb" >/tmp/apt-install.log 2>&1 ||
    { cat /tmp/apt-install.log >&2; fail "apt-get install"; }
[[ $(dpkg-query -W -f='${Status}' tarnby) == "install ok installed" ]] || fail "not installed"
while read -r path; do
    [[ -e $path ]] || fail "$path is missing after the install"
done <"$paths"
[[ $(command -v tarnby) == /usr/bin/tarnby ]] || fail "tarnby is not on PATH"
# Every library the network module needs came with the package's Depends.
ldd /usr/lib/tarnby/modules/tarnby-network.so >/tmp/module-ldd.txt 2>&1 ||
    { cat /tmp/module-ldd.txt >&2; fail "ldd cannot read the network module"; }
grep "not found" /tmp/module-ldd.txt >&2 && fail "the network module lacks libraries"

echo "start /usr/bin/tarnby"
start_xvfb 1024x768x24 /tmp || fail "Xvfb did not start"
/usr/bin/tarnby >/tmp/tarnby.log 2>&1 &
tarnby_pid=$!
wait_for 60 xdotool search --onlyvisible --pid "$tarnby_pid" --name '^Tarnby$' ||
    { cat /tmp/tarnby.log >&2; fail "the installed program showed no window named Tarnby"; }
import -window root "$artifacts/tarnby-installed.png" 2>/dev/null || true
kill "$tarnby_pid"
wait "$tarnby_pid" 2>/dev/null || true

echo "apt-get purge tarnby"
apt-get purge -y -q "${no_sources[@]}" tarnby >/tmp/apt-purge.log 2>&1 ||
    { cat /tmp/apt-purge.log >&2; fail "apt-get purge"; }
status=$(dpkg-query -W -f='${Status}' tarnby 2>/dev/null || true)
[[ -z $status || $status == "not-installed"* || $status == *" not-installed" ]] ||
    fail "the package is still known to dpkg: $status"
left=0
while read -r path; do
    if [[ -e $path ]]; then
        echo "left behind: $path" >&2
        left=1
    fi
done <"$paths"
[[ -e /usr/share/doc/tarnby ]] && { echo "left behind: /usr/share/doc/tarnby" >&2; left=1; }
((left == 0)) || fail "files of the package are left after the purge"
echo "installed, started and purged cleanly"
