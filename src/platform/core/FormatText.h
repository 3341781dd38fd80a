// printf-style formatting into a string sized to fit, whatever the length.
#pragma once

#include <cstdarg>
#include <string>

// The format checker's name for the C99 printf family that FormatTextV uses,
// for every printf-style declaration of the program. mingw-w64 calls it
// gnu_printf (its plain "printf" checks the old Microsoft library's
// formats, which reject %zu); elsewhere it is printf (clang has no
// gnu_printf).
#if defined(__MINGW32__)
#define TARNBY_PRINTF_FORMAT gnu_printf
#else
#define TARNBY_PRINTF_FORMAT printf
#endif

// Formats `format` with the values in `args` (which it consumes). A format
// that produces nothing, or that the C library rejects, gives an empty text.
[[gnu::format(TARNBY_PRINTF_FORMAT, 1, 0)]] std::string FormatTextV(const char* format,
                                                                    va_list args);
