#!/usr/bin/env bash
# Makes the packages users install, in DIR (default build-package):
#   tarnby_<version>-1_<arch>.deb          always
#   Tarnby-<version>-setup.exe, Tarnby-<version>-portable.zip
#                                          when the mingw-w64 cross compiler
#                                          is there, from build-win32
# usage: make-packages.sh [DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-package}
jobs=${TARNBY_JOBS:-$(nproc)}

# Debian's own compiler and linker hardening, as a package built by
# dpkg-buildpackage would have it.
if command -v dpkg-buildflags >/dev/null; then
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all
    CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
    LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
    export CXXFLAGS LDFLAGS
fi

# The package carries the program alone: no tests, no benchmarks to build.
generator=()
[[ -f $dir/CMakeCache.txt ]] || generator=(-G Ninja)
cmake -S . -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DTARNBY_BUILD_TESTS=OFF -DTARNBY_BUILD_BENCH=OFF -DTARNBY_BUILD_FUZZ=OFF
cmake --build "$dir" -j "$jobs" --target package

if ! command -v i686-w64-mingw32-g++-posix >/dev/null; then
    echo "*** SKIPPED: no mingw-w64 cross compiler (i686-w64-mingw32-g++-posix):" \
         "the Windows installer and zip were not made" >&2
    exit 0
fi

# The Windows program, as `make windows` makes it, without Debian's hardening
# flags: they are for the Linux compiler and linker, and the cross build
# would take them from the environment when it first configures.
env -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS make windows
cmake --build "$dir" --target windows-packages
