# Cross build for 32-bit Windows with Debian's mingw-w64 (posix threads, so
# std::thread and std::mutex work). Use with
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(TARNBY_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${TARNBY_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARNBY_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TARNBY_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TARNBY_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under Wine; cmake/Windows.cmake sets the emulator.
