// Fuzzes what the program reads from RDAP servers: the rendering of a reply,
// the title of an error body and the bootstrap registry. The checks are
// properties every answer must have, not a second renderer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/core/CodePage.h"
#include "platform/core/Utf8Decoder.h"
#include "whois/VisibleText.h"
#include "whois/rdap/RdapBootstrap.h"
#include "whois/rdap/RdapLines.h"
#include "whois/rdap/RdapReply.h"

namespace {

// The explicit length of 3 keeps the zero byte in the search set; built from the bare literal, the
// view would end before it and only line ends would be found.
bool HasLineBreakOrZero(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Works on bytes, so tab counts as a control but a C1 control does not: U+0085 is C2 85 in UTF-8,
// both above 0x7F. HasHiddenControl finds those, on decoded points.
bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20u || byte == 0x7Fu;
    });
}

// Decodes into an array because HasHiddenControl needs the point on either side of a joiner, which
// the one-at-a-time callback does not give.
std::u32string Utf8ToPoints(std::string_view text) {
    std::u32string points;
    DecodeUtf8(text, [&](char32_t point) { points.push_back(point); });
    return points;
}

// A character of FuzzCheck.h's list in a line of valid UTF-8, other than a
// joiner that belongs to a word.
bool HasHiddenControl(std::string_view text) {
    const std::u32string points = Utf8ToPoints(text);
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Zero stands for a missing neighbour at either end of the line.
        const char32_t before = i > 0 ? points[i - 1] : 0;
        const char32_t after = i + 1 < points.size() ? points[i + 1] : 0;
        if (IsHiddenPoint(points[i]) &&
            !(IsJoiner(points[i]) && IsJoinerInWord(before, points[i], after))) {
            return true;
        }
    }
    return false;
}

bool StartsWithHttpScheme(std::string_view url) {
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower.starts_with("https://") || lower.starts_with("http://");
}

// Changes ASCII letters only, whatever the locale, so the bytes of a multi-byte character stay as
// they were.
std::string Upper(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) {
        return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    });
    return upper;
}

void CheckRendering(std::string_view body) {
    const std::optional<RdapReply> reply = RenderRdapReply(body);
    if (!reply) {
        return;
    }
    // These four are JSON's own whitespace. For "  [1]" the first other byte is '[', so a
    // rendering of it would break the property.
    const std::size_t first = body.find_first_not_of(" \t\r\n");
    FuzzCheck(first != std::string_view::npos && body[first] == '{',
              "only a JSON object is rendered");
    FuzzCheck(reply->lines.size() <= kMaxRdapLines + 1,
              "a reply is cut to the line limit plus one closing line");
    // The bytes rendered are bounded by the body's: no shape amplifies.
    // Beyond the budget only the blank lines and headings between the parts
    // and the count of lines left out may come.
    std::size_t rendered = 0;
    for (const std::string& line : reply->lines) {
        // The extra byte stands for the line end: "ab" and "c" count as 5.
        rendered += line.size() + 1;
        FuzzCheck(line.size() <= kMaxRdapLineBytes, "no line is longer than the line cap");
    }
    FuzzCheck(rendered <= RdapLineBudget(body.size()) + 128,
              "the rendered size is bounded by the body's size");
    // The callback asks to stop from its first call. The body is known to render by now, so an
    // empty result here comes from the stop and not from a refused body.
    const RdapRendering stopped = RenderRdapReplyUnlessStopped(body, [] { return true; });
    FuzzCheck(stopped.end == RdapRenderEnd::Stopped && stopped.reply.lines.empty() &&
                  !stopped.reply.registrarUrl,
              "a render stopped before it began shows nothing");
    for (const std::string& line : reply->lines) {
        FuzzCheck(!HasLineBreakOrZero(line), "no line holds a line end or a zero byte");
        // This must come before the hidden-character check, which expects valid UTF-8.
        FuzzCheck(IsValidUtf8(line), "every line is UTF-8, whatever bytes the reply held");
        FuzzCheck(!HasHiddenControl(line), "no character hides itself or reorders a line");
    }
    if (reply->registrarUrl) {
        FuzzCheck(StartsWithHttpScheme(*reply->registrarUrl), "the registrar's record is http(s)");
        FuzzCheck(reply->registrarUrl->find(' ') == std::string::npos &&
                      !HasControlCharacter(*reply->registrarUrl),
                  "the registrar's URL holds no blank or control character");
    }
    const std::optional<RdapReply> again = RenderRdapReply(body);
    // Testing again first matters, as a second run that gave nothing could not be dereferenced.
    FuzzCheck(again && again->lines == reply->lines && again->registrarUrl == reply->registrarUrl,
              "rendering is deterministic");

    if (const std::optional<std::string> title = RdapErrorTitle(body)) {
        FuzzCheck(!title->empty() && !HasControlCharacter(*title),
                  "an error title is one non-empty line");
        // A rendering at the line limit may have been cut before its title, so the title is
        // demanded only below the limit.
        if (reply->lines.size() < kMaxRdapLines) {
            FuzzCheck(std::find(reply->lines.begin(), reply->lines.end(), "Title: " + *title) !=
                          reply->lines.end(),
                      "the rendering shows the error title");
        }
    }
}

void CheckBootstrap(std::string_view text) {
    const std::optional<RdapBootstrap> bootstrap = RdapBootstrap::Parse(text);
    if (!bootstrap) {
        return;
    }
    // Names from the input itself, so the fuzzer can make them match.
    for (const std::string& name :
         {std::string("example.com"), std::string("a.b.c"), std::string(text.substr(0, 24))}) {
        const std::optional<std::string> url = bootstrap->FindBaseUrl(name);
        if (url) {
            // The scheme is tested first, so back() is not reached for an empty URL.
            FuzzCheck(StartsWithHttpScheme(*url) && url->back() == '/',
                      "a base URL is http(s) and ends in '/'");
            FuzzCheck(!name.empty(), "an empty name matches nothing");
        }
        // Compares the optionals whole: both spellings must find the same URL, or both find none.
        FuzzCheck(bootstrap->FindBaseUrl(Upper(name)) == url, "case plays no part");
        // A name that already ends in a dot is left out, since "a.b." would become "a.b..", a
        // different name; an empty one would become a lone dot.
        if (!name.empty() && name.back() != '.') {
            FuzzCheck(bootstrap->FindBaseUrl(name + ".") == url, "a trailing dot plays no part");
        }
    }
}

}  // namespace

// The input has no closing zero, so its size travels with it in the view. Both checks read the
// same bytes, and a body one of them turns down still reaches the other.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckRendering(bytes);
    CheckBootstrap(bytes);
    return 0;
}
