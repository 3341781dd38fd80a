#include "whois/RenderReply.h"

#include <cstring>

#include "platform/core/CodePage.h"
#include "whois/AppendOutput.h"

std::string ReplyLineToNarrow(std::string_view line) {
    return WideToNarrow(IsValidUtf8(line) ? Utf8ToWide(line) : Latin1ToWide(line));
}

bool RenderReply(const char* replyText, LookupSink& sink) {
    std::string_view rest(replyText, std::strlen(replyText));
    for (;;) {
        const std::size_t lineFeed = rest.find('\n');
        const std::string narrow = ReplyLineToNarrow(rest.substr(0, lineFeed));
        // The line is a value, never the format: a '%' in a reply stays as it is.
        if (!AppendOutput(sink, "%s", narrow.c_str())) {
            return false;
        }
        if (lineFeed == std::string_view::npos) {
            return true;
        }
        rest.remove_prefix(lineFeed + 1);
    }
}
