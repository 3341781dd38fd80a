#!/usr/bin/env bash
# Installs the Debian packages of the named groups that are missing, and only
# those. Safe to run again and again.
#
#   install-deps.sh [GROUP...]         installs the groups (all of them when none is named)
#   install-deps.sh --list [GROUP...]  prints their packages, one a line; installs nothing
#   install-deps.sh --groups           prints the groups and what each is for
#
# Each make target installs what it needs: `make run` and `make program` the
# build group; `make windows` build and windows; `make package` build,
# windows and package; `make test` every group. Only the groups that need them
# add the i386 architecture (the test group's 32-bit Wine) or Debian's source
# index (the windows group's libidn2 source).
set -euo pipefail

# One list, grouped by purpose; no package is named twice (checked below).
package_list() {
    cat <<'EOF'
[build] building and running the Linux program
# compiler, build tools, the toolkit
build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools
# RDAP over HTTPS through the desktop's proxy, its JSON, internationalized
# names, registered domains by the public-suffix list
libcurl4-openssl-dev libproxy1v5 libproxy-dev nlohmann-json3-dev libidn2-dev libpsl-dev
publicsuffix ca-certificates
# the desktop opener the web buttons hand their addresses to
xdg-utils
# the user guide's HTML page, made from docs/user-guide.md
python3 python3-markdown

[test] the test stages, sanitizers, fuzzing and benchmarks
libgtest-dev libgmock-dev libbenchmark-dev
# a compiler cache: the stages build the same sources in several folders
ccache
# sanitizer and fuzz builds
clang libclang-rt-14-dev
# the format check (the layout of .clang-format is 14's)
clang-format
# a desktop for the GUI and end-to-end tests, and the screenshots
xvfb xauth openbox xdotool wmctrl xclip x11-utils imagemagick fonts-dejavu-core
# what a screen reader hears: the accessibility bus and a walker of it
at-spi2-core dbus-daemon python3-dbus
# private networks and scripted fake servers for the end-to-end tests;
# certificates for the tests' own HTTPS servers
iproute2 util-linux openssl nghttp2-server
# Wine to run the Windows suites; where the kernel runs no 32-bit code
# (no IA-32 emulation), 32-bit Wine cannot start and the suites run as a
# 64-bit build in 64-bit Wine
wine wine32:i386 wine64 g++-mingw-w64-x86-64-posix
# the 32-bit program under qemu-user where the kernel runs no 32-bit code
qemu-user-static
# the package checks: lintian, the desktop entry, AppStream data, the zip,
# the manual page
lintian appstream desktop-file-utils unzip man-db

[windows] cross-building the 32-bit Windows program
g++-mingw-w64-i686-posix mingw-w64-tools binutils-mingw-w64-i686 icoutils
# GoogleTest's source: every Windows build compiles its test programs too
googletest

[package] making the .deb, the Windows setup and the portable zip
dpkg-dev fakeroot file nsis zip
# the setup's files read without running it (7-Zip unpacks NSIS installers)
p7zip-full
EOF
}

# "group package" pairs of the list.
list_pairs() {
    package_list | awk '
        /^\[/ { group = substr($1, 2, length($1) - 2); next }
        /^#/ || NF == 0 { next }
        { for (i = 1; i <= NF; i++) print group, $i }'
}

all_groups=$(package_list | awk '/^\[/ { print substr($1, 2, length($1) - 2) }')

duplicates=$(list_pairs | awk '{ print $2 }' | sort | uniq -d)
if [[ -n $duplicates ]]; then
    echo "install-deps.sh: named twice in the list: $duplicates" >&2
    exit 2
fi

list_only=
case ${1:-} in
    --list)
        list_only=1
        shift
        ;;
    --groups)
        package_list | sed -n 's/^\[\([a-z]*\)\] /\1\t/p'
        exit 0
        ;;
    -h | --help)
        sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'
        exit 0
        ;;
esac
groups=("$@")
((${#groups[@]})) || read -r -d '' -a groups <<<"$all_groups" || true
for group in "${groups[@]}"; do
    grep -qx -- "$group" <<<"$all_groups" || {
        echo "install-deps.sh: no group '$group'; the groups are:" $all_groups >&2
        exit 2
    }
done

packages=()
while read -r group package; do
    for wanted in "${groups[@]}"; do
        [[ $group == "$wanted" ]] && packages+=("$package")
    done
done < <(list_pairs)

if [[ -n $list_only ]]; then
    printf '%s\n' "${packages[@]}"
    exit 0
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$p")
    fi
done

# The Windows program links a libidn2 made from Debian's source of the
# version the Linux program uses (cmake/Libidn2.cmake fetches it with
# `apt-get source`): apt needs the source index for that.
source_list=/etc/apt/sources.list.d/tarnby-deb-src.sources
need_sources=
if [[ " ${groups[*]} " == *" windows "* ]] &&
    ! apt-cache showsrc libidn2 2>/dev/null | grep -q '^Package: libidn2$'; then
    need_sources=1
fi

if ((${#missing[@]} == 0)) && [[ -z $need_sources ]]; then
    exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
    sudo=sudo
else
    sudo=
fi
export DEBIAN_FRONTEND=noninteractive
if [[ -n $need_sources ]]; then
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    echo "Adding Debian's source index ($codename) for apt-get source: $source_list"
    $sudo tee "$source_list" >/dev/null <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $codename-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    $sudo apt-get update -qq
fi
if ((${#missing[@]} == 0)); then
    exit 0
fi

echo "Installing: ${missing[*]}"
# 32-bit Wine runs the 32-bit Windows program with 32-bit libraries.
if [[ " ${missing[*]}" == *":i386"* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
