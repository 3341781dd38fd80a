#include "whois/RdapJson.h"

#include "whois/RdapReply.h"

namespace {

// nlohmann's parser keeps its own stack, but the values it builds are walked
// recursively by our renderer; a scan of the brackets outside strings bounds
// the depth before any of that. A raw zero byte inside a string is refused by
// the parser itself.
bool WellFormedOutline(std::string_view text, std::size_t maxDepth) {
    std::size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '\0') {
            // The parser would take it for the end of the text and ignore
            // what follows; valid JSON never holds one.
            return false;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                return false;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

}  // namespace

std::optional<RdapJson> ParseRdapJson(std::string_view text) {
    if (text.size() > kMaxRdapBodyBytes || !WellFormedOutline(text, kMaxRdapDepth)) {
        return std::nullopt;
    }
    RdapJson value = RdapJson::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

std::string OneLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20u || byte == 0x7Fu) {
            c = ' ';
        }
    }
    return line;
}

std::string CompactJson(const RdapJson& value, std::size_t maxBytes) {
    std::string text =
        value.dump(-1, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::replace);
    if (text.size() > maxBytes) {
        std::size_t cut = maxBytes;
        while (cut > 0 && IsContinuationByte(text[cut])) {
            --cut;
        }
        text.resize(cut);
        text += "...";
    }
    // Strings are escaped by the dump; this only guards the invariant.
    return OneLine(text);
}
