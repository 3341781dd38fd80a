#!/usr/bin/env bash
# The package groups of scripts/install-deps.sh and the make targets that
# install them: `--list` prints a group's packages and touches nothing, the
# build group that `make run` installs needs no foreign architecture and no
# test tools, and each target asks for its own groups.
#   install_deps_test.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
failures=0
fail() { echo "FAIL: $*"; failures=1; }

# Stand-ins for every tool that changes the machine: --list must call none.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for tool in apt-get apt dpkg sudo tee; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/called"\n' "$tool" "$work" >"$work/bin/$tool"
    chmod +x "$work/bin/$tool"
done

declare -A listed=()
all=()
for group in build test windows package; do
    out=$(PATH="$work/bin:$PATH" bash scripts/install-deps.sh --list "$group") ||
        fail "--list $group failed"
    [[ -n $out ]] || fail "--list $group printed nothing"
    listed[$group]=$out
    while read -r package; do
        [[ $package =~ ^[a-z0-9][a-z0-9.+-]*(:i386)?$ ]] || fail "$group: '$package' is not one package name a line"
        all+=("$package")
    done <<<"$out"
done
[[ ! -s $work/called ]] || fail "--list called $(tr '\n' ';' <"$work/called")"

# Every package in one group only, and the groups together are the whole list.
dupes=$(printf '%s\n' "${all[@]}" | sort | uniq -d)
[[ -z $dupes ]] || fail "in two groups: $dupes"
[[ $(printf '%s\n' "${all[@]}" | sort) == $(bash scripts/install-deps.sh --list | sort) ]] ||
    fail "the four groups are not the whole list"

# What `make run` brings: no 32-bit packages, no tests, no cross compiler.
build=${listed[build]}
grep -q ':i386$' <<<"$build" && fail "the build group needs a foreign architecture"
for package in qt6-base-dev cmake libpsl-dev python3-markdown xdg-utils; do
    grep -qx "$package" <<<"$build" || fail "the build group lacks $package"
done
for package in wine wine32:i386 libgtest-dev g++-mingw-w64-i686-posix xvfb nsis; do
    grep -qx "$package" <<<"$build" && fail "the build group brings $package"
done

# The groups each make target asks for.
for target_groups in "run:build" "program:build" "windows:build windows" \
                     "package:build windows package" "test:"; do
    target=${target_groups%%:*}
    want=${target_groups#*:}
    asked=$(make -s -n -B "$target" BUILD_DIR="$work/build" 2>/dev/null |
        sed -n 's/^bash scripts\/install-deps.sh *//p' | sort -u)
    [[ $asked == "$want" ]] || fail "make $target installs groups '$asked', want '$want'"
done

((failures == 0)) || exit 1
echo "PASS: four groups, $(printf '%s\n' "${all[@]}" | wc -l) packages, each once"
