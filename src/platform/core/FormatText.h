// printf-style formatting into a string sized to fit, whatever the length.
#pragma once

#include <cstdarg>
#include <string>

// Formats `format` with the values in `args` (which it consumes). A format
// that produces nothing, or that the C library rejects, gives an empty text.
[[gnu::format(printf, 1, 0)]] std::string FormatTextV(const char* format, va_list args);
