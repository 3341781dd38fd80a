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
  exec "$loader" --version >/dev/null 2>&1
fi

prefix=$(realpath -m "$prefix")  # Wine takes absolute paths only
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko install prompts: the programs need neither.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win$bits
wineserver_bin=$(dirname "$loader")/wineserver
[[ -x $wineserver_bin ]] || wineserver_bin=wineserver

if [[ $server == stop ]]; then
  # No server left (a suite ended it) is fine too.
  "$wineserver_bin" -k 2>/dev/null || true
  exit 0
fi

if [[ ! -f $prefix/.tarnby-ready ]]; then
  mkdir -p "$(dirname "$prefix")"
  exec 9>"$prefix.lock"
  flock 9
  if [[ ! -f $prefix/.tarnby-ready ]]; then
    # wineboot needs no display; without one it makes no windows.
    env -u DISPLAY "$loader" wineboot -i >/dev/null 2>&1 || true
    "$wineserver_bin" -w 2>/dev/null || true
    [[ -f $prefix/system.reg ]] || { echo "wine-run.sh: could not make the Wine prefix $prefix" >&2; exit 125; }
    touch "$prefix/.tarnby-ready"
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
