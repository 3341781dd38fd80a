# How the packages name the program to the systems they install it on.
#
# The AppStream id, which is also the desktop entry's file name, is the
# maker's domain reversed (tarnby.example) and the product. Software centres
# key reviews, updates and menus on it, so it stays fixed once published: it
# is a constant here, not derived from TARNBY_MAKER_ADDRESS, which packagers
# may point elsewhere.
set(TARNBY_APP_ID "example.tarnby.Tarnby")
set(TARNBY_PACKAGE_CONTACT "Tarnby developers <packages@tarnby.example>")
set(TARNBY_PUBLISHER "Tarnby developers")

# TARNBY_SHORT_VERSION comes from the top CMakeLists.txt.
set(TARNBY_DEB_RELEASE 1)
set(TARNBY_DEB_VERSION "${TARNBY_SHORT_VERSION}-${TARNBY_DEB_RELEASE}")

# The release of this version: the AppStream <release> and the Debian
# changelog's trailer. A fixed date, so that rebuilding gives the same bytes.
set(TARNBY_RELEASE_DATE "2026-12-16")
set(TARNBY_RELEASE_DATE_RFC2822 "Wed, 16 Dec 2026 00:00:00 +0000")
