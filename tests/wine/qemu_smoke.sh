#!/usr/bin/env bash
# The 32-bit program where the kernel runs no 32-bit code: 32-bit Wine runs
# through qemu-user, registered for this run alone in a binfmt_misc of a user
# namespace's own (Linux 6.7 and later mount one without privileges), never
# in the machine's. The flags: F opens the emulator at registration, so the
# namespaces need not see it; O and C hand it the program as an open file
# with its own credentials. Then qemu_smoke.py does one lookup with the real
# tarnby.exe and checks its exit.
#
#   qemu_smoke.sh PREFIX TARNBY.exe --fake-whoisd X --generator Y --replies Z --artifacts A
#
# PREFIX is the Wine prefix, made once and kept for later runs. The last line
# says "qemu-user smoke: passed", "qemu-user smoke: FAILED (why)" or
# "qemu-user smoke: skipped: why"; the exit status is 0, 1 or 77 (skipped:
# never a pass). Every step has a time limit, and the namespaces hold a PID
# namespace too, so whatever is left when the run ends (a Wine server, a
# stuck program) ends with it.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
emulator=/usr/bin/qemu-i386-static
loader=/usr/lib/wine/wine
# Seconds: making the prefix (about 20 s through qemu-user once Wine's
# address space is reserved for it, see qemu_preload.c; many minutes
# without), the scenario (under 10 s), and the whole run with both.
prefix_limit=300
scenario_limit=300
run_limit=660

skipped() {
  echo "qemu-user smoke: skipped: $*"
  exit 77
}
failed() {
  echo "qemu-user smoke: FAILED ($*)"
  exit 1
}

if [[ ${1:-} == --inside ]]; then
  shift
  prefix=$1
  program=$2
  preload=$3
  shift 3
  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2>/dev/null ||
    skipped "this kernel mounts no binfmt_misc in a user namespace"
  # ELF, 32-bit, little-endian, an executable or shared object for i386.
  echo ':tarnby-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:'"$emulator"':FOC' \
    >/proc/sys/fs/binfmt_misc/register || failed "could not register $emulator for i386 programs"
  grep -qx enabled /proc/sys/fs/binfmt_misc/tarnby-i386 || failed "the i386 registration is not enabled"
  # Every 32-bit Wine process gets its address space reserved before Wine's
  # main(), and the page faults that qemu-user hands its signal handler
  # their trap number (qemu_preload.c says why both matter). $LIB picks the
  # 32-bit file for 32-bit processes and an empty 64-bit one for the rest
  # (the Wine server, Xvfb, Python), which the loader would otherwise name
  # in a warning each time.
  export LD_PRELOAD="$preload/\$LIB/tarnby-qemu-preload.so"
  # No debugger for a crash: it reads the crashed threads through ptrace,
  # which qemu-user's guests do not offer, and would wait for ever. The
  # crash still prints its fault and address, and the program ends.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe="
  # One prefix, kept for later runs; the scenario uses it in place, and its
  # server starts with the program, inside the scenario's X display (a
  # server started outside one shows the program no window).
  wine_run=("$here/../../scripts/wine-run.sh" --prefix "$prefix" --bits 32)
  if [[ ! -f $prefix/.tarnby-ready-crash-fails-2 ]]; then
    echo "making the Wine prefix $prefix through qemu-user"
    started=$SECONDS
    env -u DISPLAY timeout -k 10 "$prefix_limit" "${wine_run[@]}" cmd /c exit </dev/null >/dev/null 2>&1
    status=$?
    "${wine_run[@]}" --server stop
    ((status != 124 && status != 137)) || failed "making the Wine prefix took more than $prefix_limit s"
    ((status == 0)) || failed "could not make the Wine prefix $prefix (status $status)"
    echo "Wine prefix made in $((SECONDS - started)) s"
  fi
  marker=$(mktemp)
  started=$SECONDS
  # The namespaces are made: the scenario runs where it stands.
  TARNBY_E2E_IN_NAMESPACE=1 TARNBY_E2E_STARTED=$marker TARNBY_E2E_WINE_PREFIX=$prefix \
    TARNBY_E2E_WINE_TIME_SCALE=${TARNBY_E2E_WINE_TIME_SCALE:-10} \
    timeout -k 10 "$scenario_limit" python3 "$here/qemu_smoke.py" --tarnby "$program" "$@"
  status=$?
  ((status != 124 && status != 137)) || failed "the scenario ran for more than $scenario_limit s"
  ((status == 0)) || failed "the scenario did not pass: its FAIL line above says why"
  echo "scenario passed in $((SECONDS - started)) s"
  echo "qemu-user smoke: passed"
  exit 0
fi

prefix=$(realpath -m "$1")
program=$(realpath "$2")
shift 2
release=$(uname -r)
IFS=. read -r major minor _ <<<"$release"
if ((major < 6 || (major == 6 && minor < 7))); then
  skipped "Linux $release mounts no binfmt_misc in a user namespace (6.7 and later do)"
fi
[[ -x $emulator ]] || skipped "no $emulator (Debian's qemu-user-static)"
[[ -x $loader ]] || skipped "no 32-bit Wine loader at $loader (wine32)"
command -v unshare >/dev/null || skipped "no unshare (util-linux)"
unshare --user --map-root-user --mount true 2>/dev/null ||
  skipped "no user and mount namespace can be made here (unshare --user --map-root-user --mount)"
libc32=
for candidate in /usr/lib/i386-linux-gnu/libc.so.6 /lib/i386-linux-gnu/libc.so.6; do
  [[ -f $candidate ]] && libc32=$candidate && break
done
[[ -n $libc32 ]] || skipped "no 32-bit C library (libc6:i386, which wine32 brings)"
# Built where the prefix lives, for this run, by the compiler that builds
# the rest: gcc makes i386 code with -m32 without 32-bit headers or start
# files, and the object links against the 32-bit C library itself.
preload=$(dirname "$prefix")/qemu-preload
mkdir -p "$preload/lib/i386-linux-gnu" "$preload/lib/x86_64-linux-gnu"
gcc -m32 -O2 -fPIC -shared -nostdlib -ffreestanding -Wall -Werror \
  -o "$preload/lib/i386-linux-gnu/tarnby-qemu-preload.so" "$here/qemu_preload.c" "$libc32" ||
  failed "could not build qemu_preload.c for i386 (gcc -m32)"
gcc -shared -fPIC -nostdlib -o "$preload/lib/x86_64-linux-gnu/tarnby-qemu-preload.so" -x c /dev/null ||
  failed "could not build the empty 64-bit stand-in for qemu_preload.c"
started=$SECONDS
timeout -k 10 "$run_limit" unshare --user --map-root-user --mount --net --pid --fork --mount-proc -- \
  "$0" --inside "$prefix" "$program" "$preload" "$@"
status=$?
echo "the qemu-user run took $((SECONDS - started)) s"
if ((status == 124 || status == 137)); then
  failed "the run took more than $run_limit s"
fi
exit "$status"
