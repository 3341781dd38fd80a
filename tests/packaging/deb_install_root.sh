#!/usr/bin/env bash
# Runs as the first process of a fresh mount and PID namespace (see
# deb_package_test.sh): lays an overlay over / whose writable layer lives in
# a tmpfs, and runs deb_install_inside.sh in it. Nothing written there
# reaches the real /, and when this script ends the kernel ends every
# process left in the namespace and drops its mounts.
#
# usage: deb_install_root.sh WORK ARTIFACT_DIR
set -euo pipefail
work=$1
artifacts=$2

layers=$work/layers
mkdir -p "$layers"
mount -t tmpfs -o size=512m tarnby-test "$layers"
mkdir "$layers/upper" "$layers/work" "$layers/merged"
merged=$layers/merged
mount -t overlay overlay -o "lowerdir=/,upperdir=$layers/upper,workdir=$layers/work" "$merged"
mount -t proc proc "$merged/proc"
mount --rbind /sys "$merged/sys"
mount --rbind /dev "$merged/dev"
mount -t tmpfs tmpfs "$merged/tmp"
mount -t tmpfs tmpfs "$merged/run"
mkdir "$merged/tmp/test" "$merged/tmp/artifacts"
mount --bind "$artifacts" "$merged/tmp/artifacts"
cp "$work/tarnby.deb" "$work/inside.sh" "$work/test_helpers.sh" "$work/paths" "$merged/tmp/test/"

chroot "$merged" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    bash /tmp/test/inside.sh /tmp/test/tarnby.deb /tmp/test/paths /tmp/artifacts
