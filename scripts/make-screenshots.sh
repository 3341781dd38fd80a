#!/usr/bin/env bash
# Makes the docs' pictures from the real programs, each showing an RDAP
# answer with its key facts from the tests' fake servers (the end-to-end
# scenario "screenshot", tests/e2e/screenshot_scenarios.py):
#   docs/screenshot.png           the Linux window, under Xvfb and openbox
#   docs/screenshot-windows.png   tarnby.exe under Wine (only where it is built
#                                 and 32-bit Wine runs it, or with --wine-only)
# Needs root, as the end-to-end scenarios do (a network and mount namespace
# of their own), and the test group of scripts/install-deps.sh.
#
# usage: make-screenshots.sh [--linux-only|--wine-only] [BUILD_DIR]
#        BUILD_DIR: a Linux build with the tests (default build-tests)
set -euo pipefail
cd "$(dirname "$0")/.."
linux=1
wine=1
case ${1:-} in
    --linux-only) wine=0; shift ;;
    --wine-only) linux=0; shift ;;
esac
build=${1:-build-tests}
exe=${TARNBY_WINDOWS_PROGRAM:-build-win32/src/app/tarnby.exe}
jobs=${TARNBY_JOBS:-6}

[[ -f $build/CMakeCache.txt ]] ||
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNBY_WERROR=ON
cmake --build "$build" -j "$jobs" --target tarnby fake_whoisd generate-resource-script
python=$(sed -n 's/^Python3_EXECUTABLE:[A-Z]*=//p' "$build/CMakeCache.txt")
python=${python:-python3}
artifacts=$PWD/$build/artifacts/screenshots

shoot() {  # SCENARIO PROGRAM TARGET
    rm -rf "${artifacts:?}/$1"
    "$python" tests/e2e/e2e.py --scenario "$1" --tarnby "$2" \
        --fake-whoisd "$build/tests/support/fake_whoisd" \
        --generator "$build/tests/e2e/host-tools/generate-resource-script" \
        --replies tests/support/replies --artifacts "$artifacts"
    cp "$artifacts/$1/window.png" "$3"
    echo "Made $3 ($(file -b "$3" | cut -d, -f2 | tr -d ' '))"
}

if ((linux)); then
    shoot screenshot "$PWD/$build/src/app/tarnby" docs/screenshot.png
fi
if ((wine)); then
    if [[ ! -f $exe ]]; then
        echo "*** No Windows program at $exe (make windows): docs/screenshot-windows.png kept" >&2
        exit 0
    fi
    prefix=$PWD/$build/screenshot-wineprefix
    "$python" tests/e2e/wine_scenarios.py --prepare-prefix "$prefix" --program "$exe"
    TARNBY_E2E_WINE_PREFIX=$prefix shoot wine_screenshot "$PWD/$exe" docs/screenshot-windows.png
fi
