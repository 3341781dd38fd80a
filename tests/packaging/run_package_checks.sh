#!/usr/bin/env bash
# The packages users install, made as `make package` makes them, then
# checked, installed, started and removed: the .deb in a throwaway root, the
# Windows setup under Wine. Without the cross compiler only the Windows half
# is skipped, and says so. The last line says "P passed, F failed[ (note)]".
#
#   run_package_checks.sh [DIR]     default build-package
# TARNBY_WINE_BITS (32 or 64) says which Wine runs here; unset, it is probed.
set -uo pipefail
cd "$(dirname "$0")/../.."
dir=${1:-build-package}
jobs=${TARNBY_JOBS:-$(nproc)}
wine_bits=${TARNBY_WINE_BITS:-}
if [[ -z $wine_bits ]]; then
  wine_bits=32
  scripts/wine-run.sh --bits 32 --probe || wine_bits=64
fi
# The version's one place is project(VERSION) in CMakeLists.txt: the four
# parts for Windows, the first two for the package names.
version=$(sed -nE 's/^project\(Tarnby VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
short_version=$(cut -d. -f1,2 <<<"$version")
[[ -n $version ]] || { echo "no project(Tarnby VERSION ...) in CMakeLists.txt"; echo "0 passed, 1 failed"; exit 1; }
passed=0
failed=0
note=""

echo "=== stage package: make the packages ($dir)"
mkdir -p "$dir"
# A failed Windows half still leaves the .deb to check.
if TARNBY_JOBS=$jobs bash scripts/make-packages.sh "$dir" >"$dir/make-packages.log" 2>&1; then
  passed=$((passed + 1))
else
  tail -n 60 "$dir/make-packages.log"
  echo "=== stage package: making the packages FAILED (see $dir/make-packages.log)"
  failed=$((failed + 1))
fi

debs=("$dir/tarnby_${short_version}-1_"*.deb)
deb=${debs[0]}
[[ -f $deb ]] || deb=
echo "=== stage package: the Debian package"
if [[ -n $deb ]] &&
   bash tests/packaging/deb_package_test.sh "$deb" "$dir/artifacts" docs/packaging.md "$short_version"; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
fi

if command -v i686-w64-mingw32-g++-posix >/dev/null; then
  echo "=== stage package: the Windows setup under Wine"
  # A kernel without 32-bit support runs no 32-bit Wine: the shipped setup
  # is then checked as files, and its 64-bit twin, made the same way from
  # the 64-bit build, goes through the install, start and uninstall.
  # The lookups with the installed and the zip's program use the end-to-end
  # scenarios' fake servers, built as the windows-e2e stage builds them, in
  # its folder and with its options.
  e2e_dir=build-wine-e2e
  if cmake -S . -B "$e2e_dir" -G Ninja -DTARNBY_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
       -DTARNBY_BUILD_BENCH=OFF -DTARNBY_WINDOWS_PROGRAM="$PWD/build-win$wine_bits/src/app/tarnby.exe" \
       >"$dir/e2e-build.log" 2>&1 &&
     cmake --build "$e2e_dir" -j "$jobs" --target fake_whoisd generate-resource-script \
       >>"$dir/e2e-build.log" 2>&1; then
    fake_whoisd=$(find "$PWD/$e2e_dir" -name fake_whoisd -type f -perm -u+x | head -n 1)
    generator=$(find "$PWD/$e2e_dir" -name generate-resource-script -type f -perm -u+x | head -n 1)
    export TARNBY_PACKAGE_LOOKUP="python3 $PWD/tests/e2e/e2e.py --fake-whoisd $fake_whoisd --generator $generator --replies $PWD/tests/support/replies --artifacts $PWD/$dir/artifacts/lookups"
  else
    tail -n 40 "$dir/e2e-build.log"
    echo "=== stage package: the fake servers for the lookups could not be built"
  fi
  no_run=()
  if [[ $wine_bits == 64 ]]; then
    echo "*** stage package: THIS MACHINE RUNS NO 32-BIT WINE: the 32-bit setup is not run;" \
         "the 64-bit setup from build-win64 is run instead ***"
    no_run=(--no-run)
    note=" (32-bit setup checked as files only, its 64-bit twin run under Wine)"
  fi
  if [[ -f $dir/Tarnby-$short_version-setup.exe ]] &&
     bash tests/packaging/windows_setup_test.sh "${no_run[@]}" "$dir/Tarnby-$short_version-setup.exe" \
       "$dir/Tarnby-$short_version-portable.zip" build-win32/src/app/tarnby.exe "$version" \
       "$dir/artifacts"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
  fi
  if ((${#no_run[@]})); then
    if { [[ -f build-win64/CMakeCache.txt ]] ||
         cmake -S . -B build-win64 -G Ninja -DCMAKE_BUILD_TYPE=Release \
           -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >build-win64.configure.log 2>&1; } &&
       cmake --build build-win64 -j "$jobs" --target tarnby >"$dir/win64-build.log" 2>&1 &&
       cmake --build "$dir" --target windows-packages-64 >>"$dir/win64-build.log" 2>&1 &&
       bash tests/packaging/windows_setup_test.sh "$dir/win64/Tarnby-$short_version-setup.exe" \
         "$dir/win64/Tarnby-$short_version-portable.zip" build-win64/src/app/tarnby.exe "$version" \
         "$dir/artifacts/win64"; then
      passed=$((passed + 1))
    else
      tail -n 40 build-win64.configure.log "$dir/win64-build.log" 2>/dev/null
      failed=$((failed + 1))
    fi
  fi
else
  echo "*** stage package: NO mingw-w64 CROSS COMPILER, THE WINDOWS SETUP IS NOT TESTED ***"
  note=" (Windows setup SKIPPED: no cross compiler)"
fi

# How the packages are made: Debian's Linux hardening reaches the .deb and
# stays out of the Windows build.
echo "=== stage package: the build flags of each half"
if bash tests/packaging/make_packages_flags_test.sh; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
fi
echo "$passed passed, $failed failed$note"
((failed == 0))
