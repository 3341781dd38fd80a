#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Tarnby
# needs, and only those that are missing. Safe to run again and again.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # sanitizer and fuzz builds
  clang libclang-rt-14-dev
  # the format check of the test script (the layout of .clang-format is 14's)
  clang-format
  # a desktop for the GUI and end-to-end tests
  xvfb xauth openbox xdotool wmctrl xclip x11-utils imagemagick fonts-dejavu-core
  # the desktop opener the web buttons hand their addresses to
  xdg-utils
  # what a screen reader hears: the accessibility bus and a walker of it
  at-spi2-core dbus-daemon python3-dbus
  # private networks and scripted fake servers for the end-to-end tests
  iproute2 util-linux python3
  # RDAP over HTTPS through the desktop's proxy, its JSON, internationalized
  # names; certificates for the tests' own HTTPS servers
  libcurl4-openssl-dev libproxy1v5 libproxy-dev nlohmann-json3-dev libidn2-dev ca-certificates
  openssl nghttp2-server
  # the Windows program: cross compiler, resource tools, Wine to test it
  g++-mingw-w64-i686-posix mingw-w64-tools binutils-mingw-w64-i686 icoutils
  wine wine32:i386
  # where the kernel runs no 32-bit code (no IA-32 emulation), 32-bit Wine
  # cannot start: the Windows suites then run as a 64-bit build in 64-bit Wine
  g++-mingw-w64-x86-64-posix wine64
  # packages for users: .deb checks, the Windows installer and portable zip
  lintian appstream desktop-file-utils dpkg-dev fakeroot nsis zip unzip file man-db
  # the setup's files read without running it (7-Zip unpacks NSIS installers);
  # the 32-bit program under qemu-user where the kernel runs no 32-bit code
  p7zip-full qemu-user-static
)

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
if ! apt-cache showsrc libidn2 2>/dev/null | grep -q '^Package: libidn2$'; then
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
# Wine runs the 32-bit Windows program with 32-bit libraries.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
