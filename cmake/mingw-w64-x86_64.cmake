# The same cross build for 64-bit Windows. Tarnby ships as the 32-bit program
# (mingw-w64-i686.cmake); this build exists to run the Windows test suites on
# machines whose kernel runs no 32-bit code, where only 64-bit Wine works.
#   cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TARNBY_MINGW_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-tools.cmake)
