#!/usr/bin/env bash
# scripts/make-packages.sh hands Debian's hardening flags to the Linux package
# build and none to the Windows build. Run with stand-ins for cmake, make,
# dpkg-buildflags and the cross compiler that write down each call with the
# flags it saw in its environment, so nothing is built.
#   make_packages_flags_test.sh
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for tool in cmake make; do
  cat >"$work/bin/$tool" <<STUB
#!/bin/sh
echo "$tool \$* | CXXFLAGS=\${CXXFLAGS:-} LDFLAGS=\${LDFLAGS:-}" >>"$work/calls"
STUB
done
cat >"$work/bin/dpkg-buildflags" <<'STUB'
#!/bin/sh
case $2 in
  CXXFLAGS) echo "-O2 -fstack-protector-strong" ;;
  CPPFLAGS) echo "-D_FORTIFY_SOURCE=2" ;;
  LDFLAGS) echo "-Wl,-z,relro" ;;
esac
STUB
printf '#!/bin/sh\n' >"$work/bin/i686-w64-mingw32-g++-posix"
chmod +x "$work/bin"/*

PATH="$work/bin:$PATH" bash "$source_dir/scripts/make-packages.sh" "$work/package" >"$work/out" 2>&1 ||
  { cat "$work/out"; echo "FAIL: make-packages.sh failed with the stand-ins"; exit 1; }

failures=0
linux_configured=0
windows_built=0
while IFS= read -r call; do
  flags=${call#*| }
  case $call in
    "cmake -S . -B $work/package "*)
      linux_configured=1
      [[ $flags == *-fstack-protector-strong* && $flags == *relro* ]] ||
        { echo "FAIL: the Linux package was configured without Debian's flags: $call"; failures=1; } ;;
    "make windows"* | *mingw* | *build-win*)
      windows_built=1
      [[ $flags == "CXXFLAGS= LDFLAGS=" ]] ||
        { echo "FAIL: the Windows build saw the Linux flags: $call"; failures=1; } ;;
  esac
done <"$work/calls"
((linux_configured)) || { echo "FAIL: the Linux package folder was never configured"; failures=1; }
((windows_built)) || { echo "FAIL: the Windows program was never built"; failures=1; }
if ((failures)); then
  cat "$work/calls"
  exit 1
fi
echo "PASS: hardening flags for the .deb only"
