#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine, quietly and without
# prompts, in a Wine prefix of its own that is made on first use.
#
#   wine-run.sh [--prefix DIR] [--bits 32|64] PROGRAM.exe [ARGS...]
#   wine-run.sh [--bits 32|64] --probe    exits 0 when Wine can run such programs here
#   wine-run.sh [--prefix DIR] [--bits 32|64] --server start|stop
#                                         starts the prefix's wineserver for good, or ends it
#
# The prefix defaults to $WINEPREFIX or ~/.wine. Many test processes start at
# once; the first one makes the prefix under a lock while the others wait.
set -euo pipefail

prefix=${WINEPREFIX:-$HOME/.wine}
bits=32
probe=0
server=
while [[ $# -gt 0 ]]; do
  case $1 in
    --prefix) prefix=$2; shift 2 ;;
    --bits) bits=$2; shift 2 ;;
    --probe) probe=1; shift ;;
    --server) server=$2; shift 2 ;;
    *) break ;;
  esac
done

# Debian's "wine" starts the 32-bit loader even for 64-bit programs, and a
# kernel without 32-bit support cannot run that: pick the loader by bits.
if [[ $bits == 64 ]]; then
  loader=/usr/lib/wine/wine64
else
  loader=/usr/lib/wine/wine
fi
[[ -x $loader ]] || loader=$(command -v wine)

if [[ $probe == 1 ]]; then
  # TARNBY_PRETEND_NO_IA32=1: answer as a kernel without 32-bit support
  # would, so that the other path can be tried on any machine.
  if [[ $bits == 32 && ${TARNBY_PRETEND_NO_IA32:-} == 1 ]]; then
    exit 1
  fi
  exec "$loader" --version >/dev/null 2>&1
fi

prefix=$(realpath -m "$prefix")  # Wine takes absolute paths only
export WINEPREFIX=$prefix
# Wine's own err, warn and fixme lines off; its messages stay, among them
# the fault and backtrace of a crash (-all would hide those too).
export WINEDEBUG=${WINEDEBUG:-err-all,warn-all,fixme-all,trace-all}
# No Mono or Gecko install prompts: the programs need neither.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win$bits
wineserver_bin=$(dirname "$loader")/wineserver

# A Unix path as Wine's Z: drive shows it.
winepath_of() {
  printf 'Z:%s' "${1//\//\\}"
}
[[ -x $wineserver_bin ]] || wineserver_bin=wineserver

if [[ $server == stop ]]; then
  # No server left (a suite ended it) is fine too.
  "$wineserver_bin" -k 2>/dev/null || true
  exit 0
fi

# A prefix is ready once it is made and Wine's crash handling is set for
# tests (the marker's name changes whenever that setting does, so that an
# older prefix is brought up to it).
ready=$prefix/.tarnby-ready-crash-fails-2
if [[ ! -f $ready ]]; then
  mkdir -p "$(dirname "$prefix")"
  exec 9>"$prefix.lock"
  flock 9
  if [[ ! -f $ready ]]; then
    # wineboot needs no display; without one it makes no windows.
    # The server that wineboot started serves the registry step too: where
    # Wine runs slowly (through qemu-user) each new server's start of Wine's
    # services costs minutes.
    env -u DISPLAY "$loader" wineboot -i >/dev/null 2>&1 || true
    # A program that crashes must end at once. Wine's debugger, started
    # without asking (AeDebug Auto), prints the fault's address and the
    # backtrace with its modules; its crash window, which would wait under
    # Xvfb for a click until the test's time-out, is turned off. A GUI
    # program has no console for the debugger to print to, so its output
    # goes to the error output Wine's processes share with the caller (cmd
    # redirects it there by the Unix path). Both views of the registry in a
    # 64-bit prefix.
    reg_file=$prefix/tarnby-crash.reg
    {
      printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\n"ShowCrashDialog"=dword:00000000\n\n'
      for view in '' 'Wow6432Node\'; do
        printf '[HKEY_LOCAL_MACHINE\\Software\\%sMicrosoft\\Windows NT\\CurrentVersion\\AeDebug]\n' "$view"
        printf '"Auto"="1"\n"Debugger"="cmd /c C:\\\\windows\\\\system32\\\\winedbg.exe --auto %%ld %%ld >Z:\\\\dev\\\\stderr 2>&1"\n\n'
      done
    } >"$reg_file"
    env -u DISPLAY "$loader" regedit /S "$(winepath_of "$reg_file")" >/dev/null 2>&1 || true
    "$wineserver_bin" -w 2>/dev/null || true
    rm -f "$reg_file"
    [[ -f $prefix/system.reg ]] || { echo "wine-run.sh: could not make the Wine prefix $prefix" >&2; exit 125; }
    grep -q '"ShowCrashDialog"=dword:00000000' "$prefix/user.reg" ||
      { echo "wine-run.sh: could not turn off Wine's crash window in $prefix" >&2; exit 125; }
    touch "$prefix/.tarnby-ready" "$ready"
  fi
  exec 9>&-
fi

if [[ $server == start ]]; then
  # Persistent until stopped; the call returns once the server listens. The
  # first program of a prefix also starts Wine's own services, which live as
  # long as the server and keep the output of whoever started them open:
  # started here, with none of the caller's output, no test's output is held
  # open after its program ends, which CTest would wait on.
  "$wineserver_bin" -p </dev/null >/dev/null 2>&1 || true
  env -u DISPLAY "$loader" cmd /c exit </dev/null >/dev/null 2>&1 || true
  exit 0
fi

exec "$loader" "$@"
