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

// The registrar's record of the domain a reply is about, where the lookup
// goes next: the first "related" link, at the top level or else of an entity
// with the role "registrar", whose type is the RDAP type (parameters
// ignored) or is left out, and whose path ends in "/domain/<domain>" (domain
// as the request's last segment, in any case). Other related links lead to
// web pages, the registry's own notices, or another object.
std::optional<std::string> RegistrarRecordUrl(const RdapJson& reply, std::string_view domain);
