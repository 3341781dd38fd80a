# Script mode (cmake -P), run by the build through Libidn2.cmake: fetches
# Debian's libidn2 source of VERSION through apt, cross-builds its library
# with the compiler CC for HOST, and puts idn2.h and libidn2.a into ROOT.
# Only the library is built (with the Unicode subset libidn2 bundles, so no
# libunistring and no iconv), static, without translations or documentation.
#   -DVERSION=2.3.3-1 -DCC=... -DHOST=i686-w64-mingw32 -DCACHE=... -DROOT=... -DJOBS=2
foreach(argument VERSION CC HOST CACHE ROOT JOBS)
  if(NOT DEFINED ${argument})
    message(FATAL_ERROR "BuildLibidn2.cmake needs -D${argument}=...")
  endif()
endforeach()

set(library "${ROOT}/lib/libidn2.a")
if(EXISTS "${library}" AND EXISTS "${ROOT}/include/idn2.h")
  return()
endif()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "libidn2 build: `${command}` failed (${code})")
  endif()
endfunction()

# Each run works in a folder of its own, so two builds at once do not meet;
# what they leave in ROOT is the same.
string(RANDOM LENGTH 8 run_id)
string(REPLACE ":" "_" folder_version "${VERSION}")
set(source_parent "${CACHE}/source-${folder_version}")
set(work "${CACHE}/work-${HOST}-${run_id}")

# The source, unpacked once for every target.
file(GLOB source "${source_parent}/libidn2-*/configure")
if(NOT source)
  set(fetch "${CACHE}/fetch-${run_id}")
  file(MAKE_DIRECTORY "${fetch}")
  execute_process(COMMAND apt-get source -qq "libidn2=${VERSION}"
                  WORKING_DIRECTORY "${fetch}" RESULT_VARIABLE code)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR
      "Could not fetch Debian's libidn2 ${VERSION} source with apt-get source. "
      "It needs a deb-src entry for Debian's archive: run scripts/install-deps.sh.")
  endif()
  # A build for the other target may have unpacked it meanwhile: then the
  # first one stays.
  file(RENAME "${fetch}" "${source_parent}" RESULT renamed)
  file(REMOVE_RECURSE "${fetch}")
  file(GLOB source "${source_parent}/libidn2-*/configure")
  if(NOT source)
    message(FATAL_ERROR "libidn2 build: no source in ${source_parent} (${renamed})")
  endif()
endif()
list(GET source 0 configure)
get_filename_component(source "${configure}" DIRECTORY)

file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")
# XP's API level, as the program's own code: nothing newer is called.
run(${CMAKE_COMMAND} -E chdir "${work}" env
    "CC=${CC}" "CFLAGS=-O2" "CPPFLAGS=-D_WIN32_WINNT=0x0501 -DWINVER=0x0501"
    "${configure}" -q "--host=${HOST}" "--prefix=${work}/install"
    --disable-shared --enable-static --without-libiconv-prefix --without-libunistring-prefix
    --disable-nls --disable-doc --disable-gtk-doc --disable-valgrind-tests --disable-rpath)
# The library's folder needs the portability and Unicode helpers first; the
# command-line tool, tests and examples are not built.
foreach(folder gl unistring lib)
  run(make -s -C "${work}/${folder}" "-j${JOBS}")
endforeach()

# The header first, the library last: a library in ROOT means a whole build.
file(MAKE_DIRECTORY "${ROOT}/include" "${ROOT}/lib")
file(COPY "${work}/lib/idn2.h" DESTINATION "${ROOT}/include")
file(COPY "${work}/lib/.libs/libidn2.a" DESTINATION "${work}/staged")
file(RENAME "${work}/staged/libidn2.a" "${library}")
file(REMOVE_RECURSE "${work}")
