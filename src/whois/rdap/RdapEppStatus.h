// The EPP status values (RFC 5731, 5732, 5733, 3915) that RDAP spells as
// words, mapped as RFC 8056 maps them: registrars, support desks and ICANN's
// pages speak EPP, so the EPP word is shown beside the RDAP one.
#pragma once

#include <optional>
#include <string_view>

// "clientTransferProhibited" for "client transfer prohibited", "ok" for
// "active", "linked" for "associated"; nullopt for a value RFC 8056 does not
// map. The RDAP words compare without ASCII case.
std::optional<std::string_view> EppStatus(std::string_view rdapStatus);
