#include "platform/core/FormatText.h"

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
