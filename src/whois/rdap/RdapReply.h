// Turning an RDAP reply (RFC 9083) into lines a whois user reads at a glance:
// the key facts of the object first, then its contacts by role, remarks and
// notices, its related links, and last whatever the renderer does not know.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "whois/rdap/RdapDomainFacts.h"
#include "whois/rdap/RdapJson.h"

struct RdapReply {
    std::vector<std::string> lines;           // UTF-8 text lines, in order, without line ends
    std::optional<std::string> registrarUrl;  // the registrar's record of the domain, where
                                              // the lookup goes next (RegistrarRecordUrl)
    std::optional<DomainFacts> domainFacts;   // a domain's, to compare two records by
};

// A reply is shown in at most this many lines, plus one saying how many more
// were left out.
inline constexpr std::size_t kMaxRdapLines = 20000;

enum class RdapRenderEnd {
    Shown,     // the lines are in the reply
    NotRdap,   // malformed, not an object, or past one of ParseRdapJson's limits
    TooLarge,  // the memory ran out while rendering: nothing shown
    Stopped,   // isStopped said so between two members: nothing shown
};

struct RdapRendering {
    RdapRenderEnd end = RdapRenderEnd::Shown;
    RdapReply reply;  // empty unless shown
};

// Parses and renders an RDAP reply body, asking isStopped (when set) between
// the members of every object. Never throws.
RdapRendering RenderRdapReplyUnlessStopped(std::string_view body,
                                           const std::function<bool()>& isStopped);

// Parses and renders an RDAP reply body. nullopt when the body is not RDAP
// JSON: malformed, not an object, or past one of ParseRdapJson's limits.
std::optional<RdapReply> RenderRdapReply(std::string_view body);

// The title of an RDAP error body ("errorCode", "title", "description"),
// when the body is one and has a title.
std::optional<std::string> RdapErrorTitle(std::string_view body);
