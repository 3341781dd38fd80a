#!/usr/bin/env bash
# Runs a Windows test program in a Wine prefix of its own whose Windows
# version is XP (XP x64 for a 64-bit program), as winecfg would set it.
#
#   run_as_xp.sh WINE-RUN --prefix DIR --bits 32|64 PROGRAM.exe [ARGS...]
#
# WINE-RUN is scripts/wine-run.sh; the prefix is made on first use.
set -euo pipefail
wine_run=$1
shift
prefix=
bits=32
while [[ $# -gt 0 ]]; do
  case $1 in
    --prefix) prefix=$2; shift 2 ;;
    --bits) bits=$2; shift 2 ;;
    *) break ;;
  esac
done
[[ -n $prefix ]] || { echo "run_as_xp.sh: no --prefix" >&2; exit 2; }
version=winxp
[[ $bits == 64 ]] && version=winxp64
"$wine_run" --prefix "$prefix" --bits "$bits" reg add 'HKCU\Software\Wine' /v Version /d "$version" /f >/dev/null
exec "$wine_run" --prefix "$prefix" --bits "$bits" "$@"
