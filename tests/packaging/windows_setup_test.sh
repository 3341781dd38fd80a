#!/usr/bin/env bash
# The Windows packages as a user meets them, under Wine in a fresh prefix of
# the test's own: the setup installs silently (/S) into Program Files\Tarnby
# with a Start-menu shortcut and an entry under Programs and Features, the
# installed program opens its window, and the uninstaller (/S) takes all of
# it away again. The portable zip holds the program alone, and both carry
# the program's version. The setup is run with the Wine of the program's
# own width (32 or 64 bits, from its PE header).
#
# The program files that the zip carries and that the setup installs get the
# build's program-file check (tests/windows-program/check_program.sh): the
# setup's unpacked with 7-Zip, which reads NSIS installers, and, where Wine
# runs, the installed one too. Where Wine runs, the installed program and the
# zip's each do one lookup through the fake whois servers, in the end-to-end
# scenario "wine_chain", and end.
#
# usage: windows_setup_test.sh [--no-run] SETUP.exe PORTABLE.zip PROGRAM.exe VERSION ARTIFACT_DIR
#   --no-run  only the checks of the files, for a machine whose Wine cannot
#             run programs of this width (said loudly)
# TARNBY_PACKAGE_LOOKUP: the end-to-end scenario runner and its arguments
# but --scenario and --tarnby (tests/e2e/e2e.py ...); without it the
# lookups are not run, which fails the test.
set -euo pipefail

run=1
if [[ ${1:-} == --no-run ]]; then
    run=0
    shift
fi
setup=$(realpath "$1")
portable=$(realpath "$2")
program=$(realpath "$3")
version=$4
artifacts=$5
mkdir -p "$artifacts"
work=$(mktemp -d)
# shellcheck source=../support/test_helpers.sh
source "$(dirname "$0")/../support/test_helpers.sh"
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

fatal() {
    echo "FAIL: $*" >&2
    exit 1
}

export WINEPREFIX=$work/prefix WINEDEBUG=-all
# No Mono or Gecko download prompts in a fresh prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="

cleanup() {
    timeout 30 wineserver -k 2>/dev/null || true
    end_background
    rm -rf "$work"
}
trap cleanup EXIT

require_tools wineserver Xvfb openbox wmctrl xdotool unzip python3 7z
check_program=$(cd "$(dirname "$0")/../windows-program" && pwd)/check_program.sh
[[ -f $program ]] || fatal "no Windows program at $program"

# The four numbers of the fixed part of a version block (file and product
# version), read from the PE file.
version_block() {
    python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
at = data.find(struct.pack("<I", 0xFEEF04BD))
if at < 0:
    sys.exit("no version block")
ms, ls, pms, pls = struct.unpack_from("<IIII", data, at + 8)
fmt = lambda hi, lo: "%d.%d.%d.%d" % (hi >> 16, hi & 0xFFFF, lo >> 16, lo & 0xFFFF)
print(fmt(ms, ls), fmt(pms, pls))
PY
}

# 32 or 64, from the PE header's machine type.
# The link time in the PE header, which the packages keep when they strip.
link_time() {
    python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read(4096)
pe = struct.unpack_from("<I", data, 0x3C)[0]
print(struct.unpack_from("<I", data, pe + 8)[0])
PY
}

program_bits() {
    python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read(4096)
pe = struct.unpack_from("<I", data, 0x3C)[0]
machine = struct.unpack_from("<H", data, pe + 4)[0]
print({0x14C: 32, 0x8664: 64}.get(machine, 0))
PY
}

echo "--- versions and the portable zip"
[[ $(version_block "$program" 2>&1) == "$version $version" ]] ||
    fail "the program's version block says '$(version_block "$program" 2>&1)', want $version"
[[ $(version_block "$setup" 2>&1) == "$version $version" ]] ||
    fail "the setup's version block says '$(version_block "$setup" 2>&1)', want $version"
[[ $(unzip -Z1 "$portable" | sort | tr '\n' ' ') == "tarnby.exe user-guide.html " ]] ||
    fail "the portable zip holds '$(unzip -Z1 "$portable" | tr '\n' ' ')', want tarnby.exe and user-guide.html"
# The packages carry the program stripped of its debugging sections.
case $(program_bits "$program") in
    32) strip=i686-w64-mingw32-strip ;;
    *) strip=x86_64-w64-mingw32-strip ;;
esac
SOURCE_DATE_EPOCH=$(link_time "$program") "$strip" -o "$work/shipped.exe" "$program" ||
    fatal "$strip failed"
unzip -p "$portable" tarnby.exe | cmp -s - "$work/shipped.exe" ||
    fail "the zip's tarnby.exe is not the program, stripped"
[[ $(version_block "$work/shipped.exe" 2>&1) == "$version $version" ]] ||
    fail "the stripped program lost its version block"

echo "--- the program files the packages carry"
mkdir -p "$work/zip" "$work/unpacked"
unzip -q "$portable" tarnby.exe -d "$work/zip" || fail "the zip could not be unpacked"
"$check_program" "$work/zip/tarnby.exe" || fail "the zip's tarnby.exe fails the program-file check"
7z x -y -o"$work/unpacked" "$setup" >"$work/7z.log" 2>&1 ||
    { cat "$work/7z.log" >&2; fail "7-Zip could not unpack the setup"; }
unpacked=$(find "$work/unpacked" -iname tarnby.exe | head -n 1)
if [[ -z $unpacked ]]; then
    fail "the setup holds no tarnby.exe: $(cd "$work/unpacked" && find . -type f | tr '\n' ' ')"
else
    cmp -s "$unpacked" "$work/shipped.exe" || fail "the setup's tarnby.exe is not the program, stripped"
    "$check_program" "$unpacked" || fail "the setup's tarnby.exe fails the program-file check"
fi

if ((run == 0)); then
    echo "*** NOT RUN under Wine: this machine's Wine cannot run $(program_bits "$program")-bit programs ***"
    if ((failures)); then
        echo "FAIL: $failures check(s) failed"
        exit 1
    fi
    echo "PASS (files only)"
    exit 0
fi

# Debian's `wine` always starts the 32-bit loader; pick the loader by width.
bits=$(program_bits "$program")
case $bits in
    32) loader=/usr/lib/wine/wine ;;
    64) loader=/usr/lib/wine/wine64 ;;
    *) fatal "$program is not an x86 Windows program" ;;
esac
[[ -x $loader ]] || fatal "no $bits-bit Wine loader at $loader"
export WINEARCH=win$bits
wine() { "$loader" "$@"; }

echo "--- a desktop and a fresh $bits-bit Wine prefix"
start_xvfb 1024x768x24 "$work" || fatal "Xvfb did not start"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 20 wmctrl -m || fatal "openbox did not start"
timeout 300 "$loader" wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; fatal "wineboot"; }
timeout 120 wineserver -w || fatal "the new prefix did not settle"

drive_c=$WINEPREFIX/drive_c
install_dir="$drive_c/Program Files/Tarnby"
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tarnby.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnby'

echo "--- silent install"
timeout 120 "$loader" "$setup" /S >"$work/setup.log" 2>&1 || { cat "$work/setup.log" >&2; fail "the setup failed"; }
timeout 120 wineserver -w || fail "the setup did not finish"
cmp -s "$install_dir/tarnby.exe" "$work/shipped.exe" ||
    fail "Program Files\\Tarnby\\tarnby.exe is not the program, stripped"
[[ -f $install_dir/Uninstall.exe ]] || fail "no uninstaller in Program Files\\Tarnby"
[[ -s $install_dir/user-guide.html ]] || fail "no user guide beside the program in Program Files\\Tarnby"
[[ -f $shortcut ]] || fail "no Start-menu shortcut Tarnby.lnk"
# A shell link keeps its target's path as text, narrow or wide.
link_text="$(tr -d '\0' <"$shortcut" 2>/dev/null || true)"
[[ ${link_text,,} == *'tarnby\tarnby.exe'* ]] || fail "the shortcut does not lead to Tarnby\\tarnby.exe"

wine reg query "$key" >"$work/uninstall-entry" 2>&1 || fail "no uninstall entry $key"
tr -d '\r' <"$work/uninstall-entry" >"$work/entry"
cp "$work/entry" "$artifacts/uninstall-entry.txt"
# value | type | pattern the data must match
entry_cases=(
    'DisplayName|REG_SZ|Tarnby'
    "DisplayVersion|REG_SZ|${version//./\\.}"
    'Publisher|REG_SZ|.+'
    'DisplayIcon|REG_SZ|C:\\Program Files\\Tarnby\\tarnby\.exe(,0)?'
    'UninstallString|REG_SZ|"C:\\Program Files\\Tarnby\\Uninstall\.exe"'
    'QuietUninstallString|REG_SZ|"C:\\Program Files\\Tarnby\\Uninstall\.exe" /S'
    'NoModify|REG_DWORD|0x1'
    'NoRepair|REG_DWORD|0x1'
    'EstimatedSize|REG_DWORD|0x[0-9a-f]*[1-9a-f][0-9a-f]*'
)
for case in "${entry_cases[@]}"; do
    IFS='|' read -r name type pattern <<<"$case"
    line=$(grep -E "^ +$name +$type +" "$work/entry" || true)
    data=$(sed -E "s/^ +$name +$type +//" <<<"$line")
    [[ -n $line && $data =~ ^${pattern}$ ]] ||
        fail "uninstall entry $name is '${line:-missing}', want $type /$pattern/"
done

"$check_program" "$install_dir/tarnby.exe" || fail "the installed tarnby.exe fails the program-file check"

# One lookup, through the fake whois servers in a network namespace of the
# scenario's own, run in a copy of this prefix as it stands after the setup.
lookup_with() {  # WHAT PROGRAM.exe
    if [[ -z ${TARNBY_PACKAGE_LOOKUP:-} ]]; then
        fail "no lookup with $1: TARNBY_PACKAGE_LOOKUP does not say how to run one"
        return
    fi
    local command
    read -r -a command <<<"$TARNBY_PACKAGE_LOOKUP"
    if TARNBY_E2E_WINE_PREFIX=$WINEPREFIX timeout 300 "${command[@]}" --scenario wine_chain \
        --tarnby "$2" >"$work/lookup.log" 2>&1; then
        echo "one lookup with $1: $(tail -n 1 "$work/lookup.log")"
    else
        cat "$work/lookup.log" >&2
        fail "the lookup with $1 failed"
    fi
}
echo "--- one lookup with the installed program, and with the zip's"
lookup_with "the installed tarnby.exe" "$install_dir/tarnby.exe"
lookup_with "the zip's tarnby.exe" "$work/zip/tarnby.exe"

echo "--- the installed program"
wine "C:\\Program Files\\Tarnby\\tarnby.exe" >"$work/tarnby.log" 2>&1 &
pids+=($!)
if wait_for 60 xdotool search --onlyvisible --name '^Tarnby$'; then
    import -window root "$artifacts/tarnby-wine.png" 2>/dev/null || true
    wmctrl -c Tarnby
    timeout 30 wineserver -w || fail "the program did not end on its close request"
else
    cat "$work/tarnby.log" >&2
    fail "the installed tarnby.exe showed no window named Tarnby"
    timeout 30 wineserver -k || true
fi

echo "--- silent uninstall"
timeout 120 "$loader" "C:\\Program Files\\Tarnby\\Uninstall.exe" /S >"$work/uninstall.log" 2>&1 ||
    fail "the uninstaller failed"
# The uninstaller runs from a copy of itself in the temporary folder and
# returns before that copy has done its work.
gone() {
    [[ ! -e $install_dir && ! -e $shortcut ]] && ! wine reg query "$key" >/dev/null 2>&1
}
wait_for 120 gone || fail "the uninstaller left Tarnby behind"
timeout 120 wineserver -w || fail "the uninstaller did not end"
left=$(find "$drive_c" -iname '*tarnby*' 2>/dev/null)
[[ -z $left ]] || fail "left behind: $left"

if ((failures)); then
    echo "FAIL: $failures check(s) failed"
    exit 1
fi
echo "PASS"
