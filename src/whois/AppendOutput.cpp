/*
 * Formats the whole line before the sink sees it, so one call makes one append.
 */
#include "whois/AppendOutput.h"

#include <cstdarg>
#include <string>

#include "platform/core/FormatText.h"

bool AppendOutput(LookupSink& sink, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = FormatTextV(format, args);
    va_end(args);
    return sink.Append(line);
}
