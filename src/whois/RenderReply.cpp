#include "whois/RenderReply.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/CodePage.h"
#include "whois/VisibleText.h"

namespace {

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
    // A line is read as UTF-8 when it is valid UTF-8, else as ISO 8859-1,
    // where every byte is a character: the soft hyphen and the C1 controls
    // among them show as marks too. The marks are ASCII, so they show in
    // every code page.
    if (!IsValidUtf8(line)) {
        return HasHiddenLatin1(line) ? Latin1ToNarrow(MarkHiddenLatin1(line))
                                     : Latin1ToNarrow(line);
    }
    return HasHiddenControls(line) ? Utf8ToNarrow(MarkHiddenControls(line)) : Utf8ToNarrow(line);
}

bool RenderReply(const char* replyText, LookupSink& sink) {
    std::string_view rest(replyText, std::strlen(replyText));
    std::string marked;
    for (;;) {
        const std::size_t lineFeed = rest.find('\n');
        std::string_view line = rest.substr(0, lineFeed);
        // A server's terminal controls show as marks before the line is
        // read, so that the transcript and a saved file replay none of them.
        if (HasTerminalControls(line)) {
            marked = MarkTerminalControls(line);
            line = marked;
        }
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
