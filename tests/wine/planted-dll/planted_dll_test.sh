#!/usr/bin/env bash
# A winhttp.dll planted beside a program of the build is never loaded: the
# probe (PlantedDllProbe.cpp) and the planted DLL are copied into a folder of
# their own, and Wine is told to prefer a DLL found on the search path over
# its own, as Windows does (winhttp=n,b).
#   planted_dll_test.sh PROBE.exe PLANTED.dll WINE-RUN...
# First the control: loaded by name alone, the planted DLL must win, or this
# Wine would show nothing. Then the way the programs load it.
set -uo pipefail
probe=$1
planted=$2
shift 2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$probe" "$folder/planted_dll_probe.exe"
cp "$planted" "$folder/winhttp.dll"
export WINEDLLOVERRIDES="mscoree,mshtml=;winhttp=n,b"
run() { (cd "$folder" && "$@" "$folder/planted_dll_probe.exe" "$mode"); }

mode=by-name
run "$@"
status=$?
if [[ $status -ne 86 || ! -f $folder/planted-dll-loaded ]]; then
  echo "FAIL: the control did not load the planted winhttp.dll (exit $status): this Wine does not prefer it, so the test shows nothing" >&2
  exit 1
fi
rm -f "$folder/planted-dll-loaded"
echo "control: loaded by name, the planted winhttp.dll runs (exit 86)"

mode=delay-load
run "$@"
status=$?
if [[ -f $folder/planted-dll-loaded ]]; then
  echo "FAIL: the planted winhttp.dll was loaded (exit $status)" >&2
  exit 1
fi
if [[ $status -ne 0 ]]; then
  echo "FAIL: the probe ended with $status" >&2
  exit 1
fi
echo "delay-loaded: the system's winhttp.dll, the planted one untouched"
