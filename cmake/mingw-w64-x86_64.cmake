# The same cross build for 64-bit Windows. Tarnby ships as the 32-bit program
# (mingw-w64-i686.cmake); this build exists to run the Windows test suites on
# machines whose kernel runs no 32-bit code, where only 64-bit Wine works.
#   cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TARNBY_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TARNBY_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARNBY_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TARNBY_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TARNBY_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
