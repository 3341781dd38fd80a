# Settings of the Windows build (a cross build with mingw-w64, see
# mingw-w64-i686.cmake). Included by the top level when WIN32.

# The oldest system the program supports is Windows XP: the headers then hide
# every later API, so using one fails at compile time rather than on a
# user's machine. Narrow Windows calls default to their wide forms.
add_compile_definitions(
  _WIN32_WINNT=0x0501
  WINVER=0x0501
  UNICODE
  _UNICODE
  WIN32_LEAN_AND_MEAN
  NOMINMAX
  # The C99 printf family rather than the old system library's, so that
  # %zu, %lld and %s format as on every other system.
  __USE_MINGW_ANSI_STDIO=1
  # Winsock's headers declare its functions dllimport, which makes every call
  # an indirect one through the import slot (__imp_connect). Winsock is
  # delay-loaded (system-dlls/), and GNU ld drops the delay stub of a
  # function that only its slot refers to, leaving that slot 0: the first
  # call then jumps to address 0. Declared plain, the calls go to the stubs,
  # which the linker keeps. tests/windows-program checks every slot.
  WINSOCK_API_LINKAGE=
)

# mingw-w64's GCC 12 warns of overlapping copies inside std::string when it
# inlines them at -O3 (GCC bug 105329); the warning is about the library's
# code, never ours, and would stop a -Werror build.
add_compile_options(-Wno-restrict)

# One file per program: the compiler's run-time libraries and winpthread are
# linked in, so nothing but system DLLs is imported.
add_link_options(-static -static-libgcc -static-libstdc++)

# Every program and DLL of the build links its own GetTickCount64, which
# Windows XP lacks but the static winpthreads calls (see the file's comment).
# Linked as objects, not as a library, so that it is there before the linker
# searches kernel32's import library.
add_library(tarnby_xp_tick_count OBJECT ${CMAKE_CURRENT_LIST_DIR}/windows-xp/TickCount64.cpp)
tarnby_warnings(tarnby_xp_tick_count)
link_libraries(tarnby_xp_tick_count)

# DLLs outside Windows' known ones, WinHTTP first, are delay-loaded from the
# system folder (see the file's comment).
include(${CMAKE_CURRENT_LIST_DIR}/system-dlls/SystemDlls.cmake)

# tarnby_windows_program(TARGET): a GUI program entered through wWinMain.
function(tarnby_windows_program target)
  target_compile_options(${target} PRIVATE -municode)
  target_link_options(${target} PRIVATE -municode -mwindows)
endfunction()

# Test programs run under Wine through scripts/wine-run.sh, in a Wine prefix
# of this build folder's own, made on first use.
set(TARNBY_WINE_PREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH
    "Wine prefix the test programs run in")
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(TARNBY_WINE_BITS 64)
else()
  set(TARNBY_WINE_BITS 32)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${PROJECT_SOURCE_DIR}/scripts/wine-run.sh;--prefix;${TARNBY_WINE_PREFIX};--bits;${TARNBY_WINE_BITS}")

# Whether this machine can run the build's programs at all: a kernel without
# 32-bit support runs no 32-bit Wine. Without it the suites are built but not
# registered; the 64-bit build (mingw-w64-x86_64.cmake) runs them instead.
execute_process(
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh --bits ${TARNBY_WINE_BITS} --probe
  RESULT_VARIABLE wine_probe OUTPUT_QUIET ERROR_QUIET)
if(wine_probe EQUAL 0)
  set(TARNBY_WINE_RUNS_DEFAULT ON)
else()
  set(TARNBY_WINE_RUNS_DEFAULT OFF)
endif()
option(TARNBY_WINE_RUNS "Register the test programs with ctest, run under Wine"
       ${TARNBY_WINE_RUNS_DEFAULT})
message(STATUS "Wine runs ${TARNBY_WINE_BITS}-bit programs here: ${TARNBY_WINE_RUNS}")

# nlohmann-json is header-only, so Debian's copy for the host serves the cross
# build too. The toolchain file keeps find_package inside the mingw root, and
# handing the compiler the whole of /usr/include would mix the host's C
# library into the build: a folder of the build's own holds nothing but the
# library's headers, and a package file of ours names it.
set(TARNBY_HOST_JSON_HEADERS "/usr/include/nlohmann" CACHE PATH
    "The host's nlohmann-json headers, used by the cross build")
set(tarnby_json_root ${CMAKE_BINARY_DIR}/host-json)
file(MAKE_DIRECTORY ${tarnby_json_root}/include)
file(CREATE_LINK ${TARNBY_HOST_JSON_HEADERS} ${tarnby_json_root}/include/nlohmann SYMBOLIC)
file(WRITE ${tarnby_json_root}/nlohmann_jsonConfig.cmake
  "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
  "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
  "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES\n"
  "    INTERFACE_INCLUDE_DIRECTORIES \"${tarnby_json_root}/include\")\n"
  "endif()\n")
file(COPY /usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake
     DESTINATION ${tarnby_json_root})
set(nlohmann_json_DIR ${tarnby_json_root} CACHE PATH "" FORCE)
