# libidn2 for the Windows build, made from Debian's source package of the
# version the Linux build links, so both programs turn a typed name into the
# same A-label. Built once per version and compiler (so once for 32-bit and
# once for 64-bit Windows) into a cache folder outside the build folder
# (TARNBY_LIBIDN2_CACHE), so a fresh build folder does not make it again;
# linked statically, so the program still imports only system DLLs.
#
# Defines the target tarnby_idn2 (header and static library). The source comes
# through apt (`apt-get source`), which needs a deb-src entry:
# scripts/install-deps.sh adds one.

execute_process(
  COMMAND dpkg-query -W -f=\${source:Version} libidn2-dev
  OUTPUT_VARIABLE tarnby_idn2_version
  RESULT_VARIABLE tarnby_idn2_query
  ERROR_QUIET)
if(NOT tarnby_idn2_query EQUAL 0 OR tarnby_idn2_version STREQUAL "")
  message(FATAL_ERROR "libidn2-dev is not installed: run scripts/install-deps.sh. "
                      "The Windows build makes the same libidn2 version from its source.")
endif()

if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
  set(tarnby_idn2_cache_default "$ENV{XDG_CACHE_HOME}/tarnby")
elseif(DEFINED ENV{HOME} AND NOT "$ENV{HOME}" STREQUAL "")
  set(tarnby_idn2_cache_default "$ENV{HOME}/.cache/tarnby")
else()
  set(tarnby_idn2_cache_default "${CMAKE_BINARY_DIR}/libidn2-cache")
endif()
set(TARNBY_LIBIDN2_CACHE "${tarnby_idn2_cache_default}" CACHE PATH
    "Folder of the libidn2 source and builds made for the Windows program")

# One folder per version, target and compiler; the recipe's number changes
# when BuildLibidn2.cmake builds differently, so an old build is not reused.
set(tarnby_idn2_recipe 1)
string(REPLACE ":" "_" tarnby_idn2_folder_version "${tarnby_idn2_version}")
get_filename_component(tarnby_idn2_cc_name "${CMAKE_C_COMPILER}" NAME)
set(tarnby_idn2_root
    "${TARNBY_LIBIDN2_CACHE}/libidn2-${tarnby_idn2_folder_version}-${tarnby_idn2_cc_name}-${CMAKE_CXX_COMPILER_VERSION}-r${tarnby_idn2_recipe}")
set(tarnby_idn2_library "${tarnby_idn2_root}/lib/libidn2.a")

cmake_host_system_information(RESULT tarnby_idn2_jobs QUERY NUMBER_OF_LOGICAL_CORES)
add_custom_command(
  OUTPUT "${tarnby_idn2_library}"
  COMMAND ${CMAKE_COMMAND}
    "-DVERSION=${tarnby_idn2_version}"
    "-DCC=${CMAKE_C_COMPILER}"
    "-DHOST=${TARNBY_MINGW_PREFIX}"
    "-DCACHE=${TARNBY_LIBIDN2_CACHE}"
    "-DROOT=${tarnby_idn2_root}"
    "-DJOBS=${tarnby_idn2_jobs}"
    -P "${CMAKE_CURRENT_LIST_DIR}/BuildLibidn2.cmake"
  COMMENT "Building libidn2 ${tarnby_idn2_version} for ${TARNBY_MINGW_PREFIX} (once per cache)"
  USES_TERMINAL
  VERBATIM)
add_custom_target(tarnby_idn2_build DEPENDS "${tarnby_idn2_library}")

# The include folder must exist when CMake generates; the header arrives
# with the library.
file(MAKE_DIRECTORY "${tarnby_idn2_root}/include")
add_library(tarnby_idn2 INTERFACE)
target_include_directories(tarnby_idn2 SYSTEM INTERFACE "${tarnby_idn2_root}/include")
target_link_libraries(tarnby_idn2 INTERFACE "${tarnby_idn2_library}")
add_dependencies(tarnby_idn2 tarnby_idn2_build)
