// Turning an RDAP reply (RFC 9083) into lines a whois user reads at a glance.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct RdapReply {
    std::vector<std::string> lines;           // UTF-8 text lines, in order, without line ends
    std::optional<std::string> registrarUrl;  // the registrar's record: a link with rel "related"
                                              // and type "application/rdap+json" (absolute URL)
};

// Replies past this size are refused unread.
inline constexpr std::size_t kMaxRdapBodyBytes = 1024 * 1024;

// A reply is shown in at most this many lines, plus one saying how many more
// were left out.
inline constexpr std::size_t kMaxRdapLines = 20000;

// Deeper nesting than any real reply has; refused before it can exhaust the
// parser's stack.
inline constexpr std::size_t kMaxRdapDepth = 64;

// Far more members than any real object has (a domain has about 15); a wider
// one is refused. Each member of an object is looked up among those before it
// to keep their order, so the parse time grows with this bound.
inline constexpr std::size_t kMaxRdapObjectMembers = 200;

// Parses and renders an RDAP reply body. nullopt when the body is not RDAP
// JSON: malformed, not an object, nested deeper than kMaxRdapDepth, an object
// with over kMaxRdapObjectMembers members, or over kMaxRdapBodyBytes.
std::optional<RdapReply> RenderRdapReply(std::string_view body);

// The title of an RDAP error body ("errorCode", "title", "description"),
// when the body is one and has a title.
std::optional<std::string> RdapErrorTitle(std::string_view body);
