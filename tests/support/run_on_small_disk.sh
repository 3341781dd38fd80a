#!/bin/bash
# run_on_small_disk.sh SIZE PROGRAM [ARGS...]: runs a test program with a
# file system of its own that holds only SIZE (tmpfs's size= form, e.g. 64k),
# so that a write fills it as a full disk does. The file system is mounted in
# a mount namespace of the run's own and is gone with it; the program finds
# its folder in TARNBY_SMALL_DISK. Needs root (mount); without it the run is
# reported as skipped (77).
set -euo pipefail
size=$1
shift
if (($(id -u) != 0)) || ! command -v unshare >/dev/null; then
    echo "SKIP: mounting a small file system needs root and unshare" >&2
    exit 77
fi
if ! unshare --mount --propagation private true 2>/dev/null; then
    echo "SKIP: unshare --mount is not allowed here" >&2
    exit 77
fi
folder=$(mktemp -d)
trap 'rmdir "$folder" 2>/dev/null || true' EXIT
# Inside the namespace: mount, run, and let the namespace's end unmount.
unshare --mount --propagation private -- bash -c '
    mount -t tmpfs -o "size=$1,mode=0777" tarnby-small-disk "$2" || exit 77
    folder=$2
    shift 2
    TARNBY_SMALL_DISK=$folder exec "$@"
' run_on_small_disk "$size" "$folder" "$@"
