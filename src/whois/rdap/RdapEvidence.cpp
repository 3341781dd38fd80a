/*
 * Turns a list of RDAP answers into one indented JSON text. Each answer's body is embedded as
 * parsed JSON when a bracket scan finds it shallow enough and the parser then accepts it.
 * Otherwise it is written as a string, with Base64 beside it to keep the bytes that string may
 * lose. The scan must come before the parse, since it is what bounds the nesting.
 */
#include "whois/rdap/RdapEvidence.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "whois/rdap/RdapDate.h"

namespace {

using Json = nlohmann::ordered_json;

// Deeper than any real reply; past it the body is kept as text, so that a
// hostile one cannot exhaust the stack of the recursive parse.
constexpr int kMaxDepth = 256;

// Counts brackets outside strings and leaves pairing and syntax to the parser: with a maxDepth of
// 1, "[[" fails at its second bracket and "[][]" passes.
bool NestsWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so that an escaped quote does not end the
                // string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned group = static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << 16 |
                               static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1]))
                                   << 8 |
                               static_cast<unsigned char>(bytes[i + 2]);
        text += kDigits[group >> 18 & 63];
        text += kDigits[group >> 12 & 63];
        text += kDigits[group >> 6 & 63];
        text += kDigits[group & 63];
    }
    // One or two bytes are left: missing ones count as zero bits and "=" pads to four characters,
    // so "M" gives "TQ==" and "Ma" gives "TWE=".
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const unsigned group =
            static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << 16 |
            (two ? static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8 : 0u);
        text += kDigits[group >> 18 & 63];
        text += kDigits[group >> 12 & 63];
        text += two ? kDigits[group >> 6 & 63] : '=';
        text += '=';
    }
    return text;
}

// "2026-07-14T10:02:41Z".
std::string Rfc3339(std::int64_t seconds) {
    std::string text = UtcDateText(seconds).value_or("1970-01-01 00:00:00 UTC");
    // Index 10 is the space after the date; the first 19 characters end with the seconds.
    text[10] = 'T';
    return text.substr(0, 19) + "Z";
}

}  // namespace

std::string RdapAnswersJson(const std::vector<RdapAnswer>& answers) {
    Json all = Json::array();
    for (const RdapAnswer& answer : answers) {
        Json entry = Json::object();
        entry["url"] = answer.url;
        entry["status"] = answer.status;
        entry["contentType"] = answer.contentType;
        entry["received"] = Rfc3339(answer.received);
        // Strict: invalid UTF-8 anywhere makes the body not JSON.
        Json body = NestsWithin(answer.body, kMaxDepth) ? Json::parse(answer.body, nullptr, false)
                                                        : Json(Json::value_t::discarded);
        if (!body.is_discarded()) {
            entry["body"] = std::move(body);
        } else {
            entry["body"] = answer.body;  // replaced at the dump below
            entry["bodyBase64"] = Base64(answer.body);
        }
        all.push_back(std::move(entry));
    }
    // Without the replace handler, dump would throw on invalid UTF-8, which a body kept as text
    // may hold.
    return all.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
