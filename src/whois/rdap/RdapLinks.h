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

// The registrar's record of the domain a registry's record is about, where
// the lookup goes next: the first "related" link, at the top level or else
// of an entity with the role "registrar", whose type is the RDAP type
// (parameters ignored) or is left out, and whose path ends in
// "/domain/<name>", name being the record's own "ldhName" (in any case, a
// final dot aside). Other related links lead to web pages, the registry's
// own notices, or another object; a record without a name has no such link.
std::optional<std::string> RegistrarRecordUrl(const RdapJson& reply);
