// Links in RDAP objects (RFC 9083 section 4.2): which one leads to the
// registrar's own record, and where a relative one points.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "whois/rdap/RdapJson.h"

// The absolute target of a link object: its "href" when absolute, else the
// href resolved against the link's "value" when that is absolute; nullopt
// when neither gives an absolute http(s) URL, or the URL holds a space or a
// control character.
std::optional<std::string> AbsoluteLinkTarget(const RdapJson& link);

// The registrar's RDAP record linked from a reply: a top-level link with rel
// "related" and type "application/rdap+json", else such a link of an entity
// with the role "registrar".
std::optional<std::string> RegistrarRecordUrl(const RdapJson& reply);
