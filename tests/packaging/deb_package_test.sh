#!/usr/bin/env bash
# Checks the Debian package as a user's system meets it: its control fields
# and files, lintian, the desktop entry and AppStream data as a software
# centre reads them; then installs it with apt-get in a throwaway root,
# starts /usr/bin/tarnby under Xvfb, sees its window, removes the package
# and checks that nothing of it is left.
#
# The throwaway root is an overlay over / (upper layer in a tmpfs) in a
# mount and PID namespace of the test's own: whatever happens inside, the
# machine's own package database and files are never touched, and every
# process started there ends with the namespace.
#
# usage: deb_package_test.sh PACKAGE.deb ARTIFACT_DIR PACKAGING_DOC VERSION
#   VERSION is the two-part version users see, as in the package's name
set -euo pipefail

deb=$(realpath "$1")
artifacts=$2
readme=$(realpath "$3")
short_version=$4
mkdir -p "$artifacts"
artifacts=$(realpath "$artifacts")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# The package's facts, taken from the source tree's settings.
app_id=example.tarnby.Tarnby
version=$short_version-1

for tool in dpkg-deb lintian appstreamcli desktop-file-validate unshare chroot Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done

echo "--- control fields"
# field | pattern the whole value must match
control_cases=(
    "Package|tarnby"
    "Version|${version//./\\.}"
    "Architecture|$(dpkg --print-architecture)"
    "Section|net"
    "Priority|optional"
    "Maintainer|.+ <[^@ ]+@[^@ ]+>"
    "Depends|(.*, )?xdg-utils(,.*)?"
    "Depends|(.*, )?libqt6widgets6( \\([^)]*\\))?(,.*)?"
    "Depends|(.*, )?libc6( \\([^)]*\\))?(,.*)?"
    # The network module's libraries: dpkg-shlibdeps read the module too.
    "Depends|(.*, )?libcurl(4|3-gnutls)( \\([^)]*\\))?(,.*)?"
    "Depends|(.*, )?libproxy1v5( \\([^)]*\\))?(,.*)?"
    "Depends|(.*, )?libidn2-0( \\([^)]*\\))?(,.*)?"
    "Depends|(.*, )?libpsl5( \\([^)]*\\))?(,.*)?"
    "Homepage|https?://.+"
    "Description|graphical whois client"
)
for case in "${control_cases[@]}"; do
    field=${case%%|*}
    pattern=${case#*|}
    value=$(dpkg-deb -f "$deb" "$field" | sed -n 1p)
    [[ $value =~ ^${pattern}$ ]] || fail "control field $field is '$value', want /$pattern/"
done
[[ $(basename "$deb") == "tarnby_${version}_$(dpkg --print-architecture).deb" ]] ||
    fail "file name $(basename "$deb")"
[[ $(dpkg-deb -f "$deb" Description | wc -l) -ge 3 ]] || fail "no extended description"

echo "--- contents"
# Every file of the package, with its mode: nothing missing, nothing more.
hicolor=/usr/share/icons/hicolor
expected_files=(
    "-rwxr-xr-x /usr/bin/tarnby"
    "-rw-r--r-- /usr/lib/tarnby/modules/tarnby-network.so"
    "-rw-r--r-- /usr/share/applications/$app_id.desktop"
    "-rw-r--r-- /usr/share/metainfo/$app_id.metainfo.xml"
    "-rw-r--r-- $hicolor/16x16/apps/tarnby.png"
    "-rw-r--r-- $hicolor/32x32/apps/tarnby.png"
    "-rw-r--r-- $hicolor/48x48/apps/tarnby.png"
    "-rw-r--r-- $hicolor/64x64/apps/tarnby.png"
    "-rw-r--r-- $hicolor/128x128/apps/tarnby.png"
    "-rw-r--r-- $hicolor/256x256/apps/tarnby.png"
    "-rw-r--r-- /usr/share/pixmaps/tarnby.png"
    "-rw-r--r-- /usr/share/man/man1/tarnby.1.gz"
    "-rw-r--r-- /usr/share/doc/tarnby/copyright"
    "-rw-r--r-- /usr/share/doc/tarnby/changelog.Debian.gz"
    "-rw-r--r-- /usr/share/tarnby/user-guide.html"
)
dpkg-deb -c "$deb" >"$work/listing"
awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $1, $6 }' "$work/listing" | sort >"$work/files"
printf '%s\n' "${expected_files[@]}" | sort >"$work/expected"
diff -u "$work/expected" "$work/files" >&2 || fail "the package's files differ from the list above"
awk '$2 != "root/root" { print }' "$work/listing" | grep . >&2 && fail "files not owned by root"
awk '$1 ~ /^d/ && $1 != "drwxr-xr-x" { print }' "$work/listing" | grep . >&2 && fail "folder modes"

dpkg-deb -x "$deb" "$work/root"
root=$work/root
[[ $(file -b "$root/usr/bin/tarnby") == *", stripped"* ]] || fail "the program is not stripped"
[[ $(file -b "$root/usr/lib/tarnby/modules/tarnby-network.so") == *", stripped"* ]] ||
    fail "the network module is not stripped"
# The program links only the toolkit and the C++ runtime; what the network
# needs waits in the module, and nothing points the loader at a build tree.
needed=$(readelf -d "$root/usr/bin/tarnby")
for library in libcurl libproxy libidn2 libpsl; do
    [[ $needed == *"[$library."* ]] && fail "the program links $library itself"
done
[[ $needed == *"(RUNPATH)"* || $needed == *"(RPATH)"* ]] && fail "the program has a run path"
for size in 16 32 48 64 128 256; do
    png="$root$hicolor/${size}x$size/apps/tarnby.png"
    [[ $(file -b "$png") == "PNG image data, $size x $size, "* ]] ||
        fail "$png is $(file -b "$png"), want a $size px PNG"
done
# (Whole files into variables: a reader that stops early would break the
# writer's pipe.)
latest=$(zcat "$root/usr/share/doc/tarnby/changelog.Debian.gz" | sed -n 1p)
[[ $latest == "tarnby ($version) "* ]] || fail "the changelog's latest entry is '$latest', not $version"
format=$(sed -n 1p "$root/usr/share/doc/tarnby/copyright")
[[ $format == 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ]] ||
    fail "copyright is not in the machine-readable format"
# The manual page as man renders it: no complaint, and the three things a
# user looks for in it.
man_text=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/tarnby.1.gz" 2>"$work/man.err")
[[ -s $work/man.err ]] && fail "man complains: $(cat "$work/man.err")"
for phrase in "reads no options" "Pellmar YYYY-MM-DD" "whois protocol"; do
    [[ $(tr -s ' \n' ' ' <<<"$man_text") == *"$phrase"* ]] || fail "manual page lacks '$phrase'"
done

echo "--- desktop entry and AppStream data"
desktop="$root/usr/share/applications/$app_id.desktop"
metainfo="$root/usr/share/metainfo/$app_id.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli validate"
grep -q "<id>$app_id</id>" "$metainfo" || fail "AppStream id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "AppStream launchable is not the desktop entry"
for tag in name summary description screenshot content_rating "release version=\"$short_version\""; do
    grep -q "<$tag" "$metainfo" || fail "AppStream data lacks <$tag>"
done
grep -qx 'Exec=tarnby' "$desktop" || fail "desktop entry does not start tarnby"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[[ -f "$root$hicolor/48x48/apps/$icon.png" ]] || fail "desktop entry's icon $icon is not in the package"

echo "--- lintian"
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 ||
    fail "lintian reports errors"
cat "$work/lintian"
cp "$work/lintian" "$artifacts/lintian.txt"
# Each warning left is explained in the packaging document (docs/packaging.md).
for tag in $(sed -n 's/^W: [^:]*: \([^ ]*\).*/\1/p' "$work/lintian" | sort -u); do
    grep -q -- "$tag" "$readme" || fail "lintian warning $tag is not explained in $readme"
done

echo "--- install, start, remove in a throwaway root"
cp "$deb" "$work/tarnby.deb"
cp "$(dirname "$0")/deb_install_inside.sh" "$work/inside.sh"
cp "$(dirname "$0")/../support/test_helpers.sh" "$work/test_helpers.sh"
printf '%s\n' "${expected_files[@]#* }" >"$work/paths"
if ! unshare --mount --pid --fork --propagation private \
        bash "$(dirname "$0")/deb_install_root.sh" "$work" "$artifacts"; then
    fail "install, start or removal in the throwaway root"
fi
dpkg-query -W tarnby >/dev/null 2>&1 && fail "the package reached the machine's own database"

if ((failures)); then
    echo "FAIL: $failures check(s) failed"
    exit 1
fi
echo "PASS"
