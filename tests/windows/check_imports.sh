#!/usr/bin/env bash
# Checks that a Windows program imports only DLLs every Windows system has,
# so the single .exe runs without anything installed beside it.
#   check_imports.sh OBJDUMP PROGRAM.exe
set -euo pipefail
objdump=$1
program=$2

# System DLLs of Windows XP and later. normaliz.dll is not here: the program
# loads it at run time where it exists.
allowed=(kernel32.dll user32.dll gdi32.dll comctl32.dll comdlg32.dll shell32.dll ws2_32.dll
  wsock32.dll msvcrt.dll advapi32.dll ole32.dll oleaut32.dll winhttp.dll shlwapi.dll uxtheme.dll
  version.dll)

[[ -f $program ]] || { echo "no such program: $program" >&2; exit 2; }
mapfile -t dlls < <("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' |
  tr 'A-Z' 'a-z' | tr -d '\r')
if [[ ${#dlls[@]} -eq 0 ]]; then
  echo "$program: no import table found" >&2
  exit 1
fi
# A lookup table rather than grep -q in a pipe: under pipefail, grep leaving
# at its first match makes printf fail, and every DLL looked foreign.
declare -A is_allowed=()
for dll in "${allowed[@]}"; do is_allowed[$dll]=1; done
bad=0
for dll in "${dlls[@]}"; do
  if [[ -z ${is_allowed[$dll]:-} ]]; then
    echo "$program imports $dll, which is not a system DLL" >&2
    bad=1
  fi
done
echo "$program imports: ${dlls[*]}"
exit $bad
