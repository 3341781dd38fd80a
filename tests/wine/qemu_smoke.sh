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
# PREFIX is the Wine prefix, made once (through qemu this takes minutes) and
# kept for later runs. The last line says "qemu-user smoke: passed",
# "qemu-user smoke: FAILED (why)" or "qemu-user smoke: skipped: why"; the
# exit status is 0, 1 or 77 (skipped: never a pass).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
emulator=/usr/bin/qemu-i386-static
loader=/usr/lib/wine/wine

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
  shift 2
  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2>/dev/null ||
    skipped "this kernel mounts no binfmt_misc in a user namespace"
  # ELF, 32-bit, little-endian, an executable or shared object for i386.
  echo ':tarnby-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:'"$emulator"':FOC' \
    >/proc/sys/fs/binfmt_misc/register || failed "could not register $emulator for i386 programs"
  grep -qx enabled /proc/sys/fs/binfmt_misc/tarnby-i386 || failed "the i386 registration is not enabled"
  # No debugger for a crash: it reads the crashed threads through ptrace,
  # which qemu-user's guests do not offer, and would wait for ever. The
  # crash still prints its fault and address, and the program ends.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe="
  # One prefix, kept for later runs; the scenario uses it in place, and its
  # server starts with the program, inside the scenario's X display (a
  # server started outside one shows the program no window).
  wine_run=("$here/../../scripts/wine-run.sh" --prefix "$prefix" --bits 32)
  if [[ ! -f $prefix/.tarnby-ready-crash-fails-2 ]]; then
    echo "making the Wine prefix $prefix through qemu-user (minutes)"
    started=$SECONDS
    env -u DISPLAY "${wine_run[@]}" cmd /c exit </dev/null >/dev/null 2>&1 ||
      failed "could not make the Wine prefix $prefix"
    "${wine_run[@]}" --server stop
    echo "Wine prefix made in $((SECONDS - started)) s"
  fi
  marker=$(mktemp)
  # The namespaces are made: the scenario runs where it stands.
  TARNBY_E2E_IN_NAMESPACE=1 TARNBY_E2E_STARTED=$marker TARNBY_E2E_WINE_PREFIX=$prefix \
    TARNBY_E2E_WINE_TIME_SCALE=${TARNBY_E2E_WINE_TIME_SCALE:-40} \
    python3 "$here/qemu_smoke.py" --tarnby "$program" "$@" || failed "the lookup did not pass"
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
unshare --user --map-root-user --mount --net -- "$0" --inside "$prefix" "$program" "$@"
