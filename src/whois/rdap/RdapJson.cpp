#include "whois/rdap/RdapJson.h"

#include <utility>
#include <vector>

#include "platform/core/AsciiDigits.h"
#include "platform/core/CodePage.h"
#include "platform/core/Utf8Decoder.h"
#include "whois/AsciiText.h"
#include "whois/VisibleText.h"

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

// The code unit of the escape "\uXXXX" at `at` (which points at the
// backslash), or -1 when there is none.
long EscapedUnit(std::string_view text, std::size_t at) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u') {
        return -1;
    }
    long unit = 0;
    for (std::size_t k = at + 2; k < at + 6; ++k) {
        const int digit = AsciiHexValue(text[k]);
        if (digit < 0) {
            return -1;
        }
        unit = unit * 16 + digit;
    }
    return unit;
}

bool IsHighSurrogate(long unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(long unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The text with each escape of half a surrogate pair that has no other half
// ("\ud800" alone) turned into the escape of U+FFFD. The parser refuses
// such an escape outright; like an invalid UTF-8 byte it should cost the
// reader one character, not the record. nullopt when there is none, which
// is almost always.
std::optional<std::string> RepairedSurrogates(std::string_view text) {
    std::optional<std::string> repaired;
    std::size_t copied = 0;
    bool inString = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (!inString) {
            inString = c == '"';
            continue;
        }
        if (c == '"') {
            inString = false;
            continue;
        }
        if (c != '\\') {
            continue;
        }
        const long unit = EscapedUnit(text, at);
        if (unit < 0) {
            ++at;  // a two-character escape: its second character is no quote
            continue;
        }
        const bool paired = IsHighSurrogate(unit) && IsLowSurrogate(EscapedUnit(text, at + 6));
        if (paired) {
            at += 11;
            continue;
        }
        if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            if (!repaired) {
                repaired.emplace();
                repaired->reserve(text.size());
            }
            repaired->append(text.substr(copied, at - copied));
            repaired->append("\\ufffd");
            copied = at + 6;
        }
        at += 5;
    }
    if (repaired) {
        repaired->append(text.substr(copied));
    }
    return repaired;
}

// Builds the value from the parser's events. An ordered object finds a key
// by a linear search among those before it, so a wide object costs the square
// of its width: the build stops at the first object wider than
// kMaxRdapObjectMembers. (nlohmann's own callback parser is no help: it scans
// the enclosing array after every object it closes.)
class BoundedBuilder {
  public:
    using number_integer_t = RdapJson::number_integer_t;
    using number_unsigned_t = RdapJson::number_unsigned_t;
    using number_float_t = RdapJson::number_float_t;
    using string_t = RdapJson::string_t;
    using binary_t = RdapJson::binary_t;

    bool null() { return Add(nullptr); }
    bool boolean(bool value) { return Add(value); }
    bool number_integer(number_integer_t value) { return Add(value); }
    bool number_unsigned(number_unsigned_t value) { return Add(value); }
    bool number_float(number_float_t value, const string_t& /*text*/) { return Add(value); }
    bool string(string_t& value) { return Add(std::move(value)); }
    bool binary(binary_t& /*value*/) { return false; }  // JSON text has none

    bool start_object(std::size_t /*size*/) { return Open(RdapJson::object()); }
    bool key(string_t& name) {
        if (++m_memberCounts.back() > kMaxRdapObjectMembers) {
            return false;
        }
        m_key = std::move(name);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t /*size*/) { return Open(RdapJson::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t /*position*/, const std::string& /*token*/,
                     const nlohmann::detail::exception& /*error*/) {
        return false;
    }

    RdapJson Result() && { return std::move(m_root); }

  private:
    // Places a value in the open container (or as the whole text); returns
    // where it now lives.
    RdapJson* Place(RdapJson value) {
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        RdapJson& parent = *m_open.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        // A repeated key keeps its last value.
        RdapJson& slot = parent[m_key];
        slot = std::move(value);
        return &slot;
    }
    bool Add(RdapJson value) {
        Place(std::move(value));
        return true;
    }
    bool Open(RdapJson container) {
        m_open.push_back(Place(std::move(container)));
        m_memberCounts.push_back(0);
        return true;
    }
    bool Close() {
        m_open.pop_back();
        m_memberCounts.pop_back();
        return true;
    }

    RdapJson m_root;
    // The containers still open, outermost first. Each is the last value
    // placed in its parent, so later insertions never move it.
    std::vector<RdapJson*> m_open;
    std::vector<std::size_t> m_memberCounts;
    string_t m_key;
};

void AppendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0u | (point >> 6));
        out += static_cast<char>(0x80u | (point & 0x3Fu));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0u | (point >> 12));
        out += static_cast<char>(0x80u | ((point >> 6) & 0x3Fu));
        out += static_cast<char>(0x80u | (point & 0x3Fu));
    } else {
        out += static_cast<char>(0xF0u | (point >> 18));
        out += static_cast<char>(0x80u | ((point >> 12) & 0x3Fu));
        out += static_cast<char>(0x80u | ((point >> 6) & 0x3Fu));
        out += static_cast<char>(0x80u | (point & 0x3Fu));
    }
}

// The text with each invalid sequence replaced by U+FFFD. Outside strings
// such a byte is a syntax error either way; inside one it should cost the
// reader one character, not the record.
std::string RepairedUtf8(std::string_view text) {
    std::string repaired;
    repaired.reserve(text.size() + 16);
    DecodeUtf8(text, [&](char32_t point) { AppendUtf8(repaired, point); });
    return repaired;
}

}  // namespace

std::optional<RdapJson> ParseRdapJson(std::string_view text) {
    // The size limit is the server's: it holds before any repair.
    if (text.size() > kMaxRdapBodyBytes) {
        return std::nullopt;
    }
    std::string repaired;
    if (!IsValidUtf8(text)) {
        repaired = RepairedUtf8(text);
        text = repaired;
    }
    std::optional<std::string> unpaired = RepairedSurrogates(text);
    if (unpaired) {
        text = *unpaired;
    }
    if (!WellFormedOutline(text, kMaxRdapDepth)) {
        return std::nullopt;
    }
    BoundedBuilder builder;
    if (!RdapJson::sax_parse(text, &builder, RdapJson::input_format_t::json, /*strict=*/true)) {
        return std::nullopt;
    }
    return std::move(builder).Result();
}

std::string OneLine(std::string_view text) {
    std::string line = MarkHiddenControls(text);
    for (char& c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20u || byte == 0x7Fu) {
            c = ' ';
        }
    }
    return line;
}

const std::string* AsString(const RdapJson& value) {
    return value.is_string() ? &value.get_ref<const std::string&>() : nullptr;
}

const RdapJson* Member(const RdapJson& object, std::string_view name) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(name);
    if (found != object.end()) {
        return &*found;
    }
    // Servers spell some members their own way ("secureDns"): a name that
    // differs only in case means the member, where the exact one is absent.
    for (const auto& [key, value] : object.items()) {
        if (EqualsIgnoringAsciiCase(key, name)) {
            return &value;
        }
    }
    return nullptr;
}

const std::string* StringMember(const RdapJson& object, std::string_view name) {
    const RdapJson* member = Member(object, name);
    return member == nullptr ? nullptr : AsString(*member);
}

std::optional<std::string> ScalarText(const RdapJson& value) {
    if (value.is_string()) {
        return OneLine(value.get_ref<const std::string&>());
    }
    if (value.is_boolean()) {
        return std::string(value.get<bool>() ? "yes" : "no");
    }
    if (value.is_number()) {
        return value.dump();
    }
    return std::nullopt;
}
