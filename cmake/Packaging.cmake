# `cmake --build DIR --target package` makes the Debian package from the
# install rules, in DIR; scripts/make-packages.sh wraps it together with the
# Windows installer and zip.
if(NOT UNIX OR WIN32)
  return()
endif()
include(${PROJECT_SOURCE_DIR}/cmake/PackageIdentity.cmake)

add_subdirectory(${PROJECT_SOURCE_DIR}/packaging/linux ${PROJECT_BINARY_DIR}/packaging/linux)
add_subdirectory(${PROJECT_SOURCE_DIR}/packaging/windows ${PROJECT_BINARY_DIR}/packaging/windows)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnby)
set(CPACK_PACKAGE_VENDOR "${TARNBY_PUBLISHER}")
set(CPACK_PACKAGE_VERSION "${TARNBY_SHORT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${TARNBY_PACKAGE_CONTACT}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_THREADS 1)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TARNBY_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://${TARNBY_MAKER_ADDRESS}/")
# The libraries the binary links come from dpkg-shlibdeps; the web buttons
# hand their addresses to xdg-open, which nothing links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack indents the lines after the first.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "graphical whois client
Tarnby looks up who holds a domain name, a registrar, a name server or an
IP address. It asks the root whois service, follows the referrals to the
registry and on to the registrar, and shows every reply in a transcript
that can be cleared, copied or saved. A lookup can be stopped at any time.")

include(CPack)
