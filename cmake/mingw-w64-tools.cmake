# What both mingw-w64 toolchain files set alike, once TARNBY_MINGW_PREFIX
# names the target: Debian's compilers with posix threads (so std::thread and
# std::mutex work), the resource compiler, and libraries and headers from the
# target's root only.
set(CMAKE_C_COMPILER ${TARNBY_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARNBY_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TARNBY_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TARNBY_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
