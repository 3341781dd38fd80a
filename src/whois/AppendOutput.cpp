#include "whois/AppendOutput.h"

#include <cstdarg>
#include <cstdio>
#include <string>

bool AppendOutput(LookupSink& sink, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measureArgs;
    va_copy(measureArgs, args);
    const int length = std::vsnprintf(nullptr, 0, format, measureArgs);
    va_end(measureArgs);
    std::string line;
    if (length > 0) {
        line.resize(static_cast<std::size_t>(length));
        // vsnprintf writes the terminating zero too; a std::string has room for it.
        std::vsnprintf(line.data(), line.size() + 1, format, args);
    }
    va_end(args);
    return sink.Append(line);
}
