#include "platform/core/FormatText.h"

// The C99 vsnprintf on every system. On Windows, mingw's own printf family
// follows the old Microsoft library (%zu unknown, %ls and %s swapped in wide
// forms); the build defines __USE_MINGW_ANSI_STDIO for the whole program, so
// <cstdio> maps vsnprintf to the C99 one there too.
#include <cstdio>

std::string FormatTextV(const char* format, va_list args) {
    // Measure first, then format at the exact size.
    va_list measureArgs;
    va_copy(measureArgs, args);
    const int length = std::vsnprintf(nullptr, 0, format, measureArgs);
    va_end(measureArgs);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length));
        // vsnprintf writes the ending zero too; a std::string has room for it.
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    return text;
}
