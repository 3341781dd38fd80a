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
)

# One file per program: the compiler's run-time libraries and winpthread are
# linked in, so nothing but system DLLs is imported.
add_link_options(-static -static-libgcc -static-libstdc++)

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
