#!/usr/bin/env bash
# Checks that a Windows program imports only system DLLs that are sure to
# come from the system folder, whatever lies beside the program (a DLL of the
# same name in a Downloads folder is loaded first otherwise), and, given a
# list of the functions Windows XP lacks, none of those: XP's loader refuses
# to start a program that names one, whichever code would call it. Both the
# start-up imports and the delay-loaded ones are checked, and every
# delay-load slot must hold the address of the image's own code
# (list_imports.py).
#   check_imports.sh [--allow DLL]... [--require DLL=start-up|delay-load]...
#                    SYSTEM_DLLS.txt PROGRAM.exe [POST_XP_EXPORTS.txt]
# SYSTEM_DLLS.txt says which DLLs may be imported and how (see its comment).
# The XP list has one "dll function" a line; lines beginning with # are
# comments. --allow adds a system DLL that a test program may import at
# start-up and the program may not. --require names a DLL the program must
# import, and the way: an image that lost it, or links it the other way,
# fails rather than passing with nothing to check.
set -euo pipefail
extra_allowed=()
required=()
while [[ ${1:-} == --allow || ${1:-} == --require ]]; do
  if [[ $1 == --allow ]]; then
    extra_allowed+=("$2")
  else
    required+=("$2")
  fi
  shift 2
done
system_dlls=$1
program=$2
post_xp=${3:-}
here=$(dirname "$0")

[[ -f $program ]] || { echo "no such program: $program" >&2; exit 2; }
[[ -f $system_dlls ]] || { echo "no list of system DLLs at $system_dlls" >&2; exit 2; }
if [[ -n $post_xp && ! -f $post_xp ]]; then
  echo "no list of the functions Windows XP lacks at $post_xp" >&2
  exit 2
fi

declare -A how=()
while read -r dll way _; do
  [[ -z $dll || $dll == \#* ]] && continue
  how[${dll,,}]=$way
done <"$system_dlls"
declare -A test_only=()
for dll in "${extra_allowed[@]}"; do test_only[${dll,,}]=1; done

# "start-up|delay-load dll function" for every imported function.
listing=$(python3 "$here/list_imports.py" "$program") || exit 1
directory_note=$(sed -n 's/^# //p' <<<"$listing")
listing=$(grep -v '^#' <<<"$listing" || true)
mapfile -t imports <<<"$listing"
mapfile -t dlls < <(printf '%s\n' "${imports[@]}" | awk 'NF == 3 { print $1 " " $2 }' | sort -u)
if [[ ${#dlls[@]} -eq 0 ]]; then
  echo "$program: no import table found" >&2
  exit 1
fi

bad=0
for entry in "${dlls[@]}"; do
  when=${entry%% *}
  dll=${entry#* }
  way=${how[$dll]:-}
  if [[ $when == start-up ]]; then
    [[ -n ${test_only[$dll]:-} ]] && continue
    case $way in
      known | system | crt) ;;
      side-by-side)
        # The manifest's dependency is what sends the loader to the
        # side-by-side store; without it the name is searched for.
        if ! grep -aq 'name="Microsoft.Windows.Common-Controls"' "$program"; then
          echo "$program imports $dll at start-up without a manifest naming Common Controls 6, so it is searched for by name" >&2
          bad=1
        fi
        ;;
      delay-load)
        echo "$program imports $dll at start-up, where Windows looks in the program's folder first: it must be delay-loaded (cmake/system-dlls)" >&2
        bad=1
        ;;
      *)
        echo "$program imports $dll, which is not a system DLL" >&2
        bad=1
        ;;
    esac
  elif [[ $way != delay-load ]]; then
    echo "$program delay-loads $dll, which is not a system DLL loaded from the system folder" >&2
    bad=1
  fi
done
for entry in "${required[@]}"; do
  dll=${entry%%=*}
  dll=${dll,,}
  way=${entry#*=}
  if ! printf '%s\n' "${dlls[@]}" | grep -qxF "$way $dll"; then
    other=$(printf '%s\n' "${dlls[@]}" | sed -n "s/ ${dll//./\\.}\$//p" | tr '\n' ' ')
    if [[ -n $other ]]; then
      echo "$program must import $dll as $way, but imports it as ${other% }" >&2
    else
      echo "$program must import $dll as $way, but does not import it" >&2
    fi
    bad=1
  fi
done
echo "$program: $directory_note"
echo "$program imports at start-up: $(printf '%s\n' "${dlls[@]}" | sed -n 's/^start-up //p' | tr '\n' ' ')"
echo "$program delay-loads: $(printf '%s\n' "${dlls[@]}" | sed -n 's/^delay-load //p' | tr '\n' ' ')"

if [[ -n $post_xp ]]; then
  # "FUNCTION DLL" for every import on the list, then the count of imports.
  mapfile -t found < <(awk '
    NR == FNR { if ($0 !~ /^#/ && NF >= 2) after_xp[tolower($1) " " $2] = 1; next }
    NF == 3 { functions++; if (($2 " " $3) in after_xp) print $3 " " $2 }
    END { print functions + 0 }' "$post_xp" - <<<"$listing")
  functions=${found[-1]}
  unset 'found[-1]'
  for entry in "${found[@]}"; do
    echo "$program imports ${entry% *} from ${entry#* }, which Windows XP lacks" >&2
    bad=1
  done
  # An import table read as nothing would pass every name.
  if [[ $functions -eq 0 ]]; then
    echo "$program: no imported function found by name" >&2
    exit 1
  fi
  echo "$functions imported functions checked against $(basename "$post_xp")"
fi
exit $bad
