#!/usr/bin/env bash
# Checks that a Windows program imports only DLLs every Windows system has,
# so the single .exe runs without anything installed beside it, and, given a
# list of the functions Windows XP lacks, none of those: XP's loader refuses
# to start a program that names one, whichever code would call it.
#   check_imports.sh [--allow DLL]... OBJDUMP PROGRAM.exe [POST_XP_EXPORTS.txt]
# The list has one "dll function" a line; lines beginning with # are comments.
# --allow adds a system DLL that a test program may import and the program
# may not.
set -euo pipefail
extra_allowed=()
while [[ ${1:-} == --allow ]]; do
  extra_allowed+=("$2")
  shift 2
done
objdump=$1
program=$2
post_xp=${3:-}

# System DLLs of Windows XP and later. normaliz.dll is not here: names are
# converted by the libidn2 linked into the program.
allowed=(kernel32.dll user32.dll gdi32.dll comctl32.dll comdlg32.dll shell32.dll ws2_32.dll
  wsock32.dll msvcrt.dll advapi32.dll ole32.dll oleaut32.dll winhttp.dll shlwapi.dll uxtheme.dll
  version.dll "${extra_allowed[@]}")

[[ -f $program ]] || { echo "no such program: $program" >&2; exit 2; }
if [[ -n $post_xp && ! -f $post_xp ]]; then
  echo "no list of the functions Windows XP lacks at $post_xp" >&2
  exit 2
fi
# "dll function" for every function imported by name, the DLL in lower case;
# objdump lists them under each "DLL Name:" as "address hint name".
mapfile -t imports < <("$objdump" -p "$program" | tr -d '\r' | awk '
  /^[[:space:]]*DLL Name:/ { dll = tolower($3); print dll " -"; next }
  dll != "" && /^[[:space:]]*[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+[^[:space:]]+$/ { print dll " " $3 }')
mapfile -t dlls < <(printf '%s\n' "${imports[@]}" | sed -n 's/ -$//p')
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

if [[ -n $post_xp ]]; then
  declare -A after_xp=()
  while read -r dll function _; do
    [[ -z $dll || $dll == \#* ]] && continue
    after_xp["${dll,,} $function"]=1
  done <"$post_xp"
  functions=0
  for entry in "${imports[@]}"; do
    [[ $entry == *" -" ]] && continue
    functions=$((functions + 1))
    if [[ -n ${after_xp[$entry]:-} ]]; then
      echo "$program imports ${entry#* } from ${entry%% *}, which Windows XP lacks" >&2
      bad=1
    fi
  done
  # An import table read as nothing would pass every name.
  if [[ $functions -eq 0 ]]; then
    echo "$program: no imported function found by name" >&2
    exit 1
  fi
  echo "$functions imported functions checked against $(basename "$post_xp")"
fi
exit $bad
