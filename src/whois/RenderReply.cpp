#include "whois/RenderReply.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/CodePage.h"

namespace {

constexpr std::string_view kReplacementInUtf8 = "\xEF\xBF\xBD";  // U+FFFD

bool IsAscii(std::string_view line) {
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string ReplyLineToNarrow(std::string_view line) {
    // Most reply lines are plain ASCII, which reads the same in UTF-8 and in
    // ISO 8859-1 and has the same bytes in every locale's code page.
    if (IsAscii(line)) {
        return std::string(line);
    }
    // The UTF-8 decoder puts U+FFFD wherever the line is not UTF-8, so a
    // line decoded without one is valid. One that shows a U+FFFD is not,
    // unless the server sent that character itself; only then does it take
    // a second look.
    std::wstring wide = Utf8ToWide(line);
    if (wide.find(L'\uFFFD') != std::wstring::npos &&
        (line.find(kReplacementInUtf8) == std::string_view::npos || !IsValidUtf8(line))) {
        wide = Latin1ToWide(line);
    }
    return WideToNarrow(wide);
}

bool RenderReply(const char* replyText, LookupSink& sink) {
    std::string_view rest(replyText, std::strlen(replyText));
    for (;;) {
        const std::size_t lineFeed = rest.find('\n');
        const std::string_view line = rest.substr(0, lineFeed);
        // Handed over as it is, never as a format: a '%' in a reply stays.
        // An ASCII line needs no copy on its way.
        if (!(IsAscii(line) ? sink.Append(line) : sink.Append(ReplyLineToNarrow(line)))) {
            return false;
        }
        if (lineFeed == std::string_view::npos) {
            return true;
        }
        rest.remove_prefix(lineFeed + 1);
    }
}
