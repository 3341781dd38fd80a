// The contact card of an RDAP entity (jCard, RFC 7095) as lines labelled
// after the entity's noun: "Registrant Email: ...".
#pragma once

#include <string>

#include "whois/rdap/RdapJson.h"
#include "whois/rdap/RdapLines.h"

// Which properties a call renders, so that an entity's key facts (a
// registrar's name, an abuse contact's e-mail and telephone) can come before
// the rest of its card.
enum VcardParts : unsigned {
    kVcardNames = 1,  // fn, org
    kVcardReach = 2,  // email, tel
    kVcardOther = 4,  // addresses, URLs, kind, ...
    kVcardAll = 7,
};

// Renders the card's properties of the given parts; a property of an
// unexpected shape is listed among the unplaced members by the call that
// renders its part (an item that is no property at all, by the one with
// kVcardOther). False when the value is not a jCard at all.
bool RenderVcard(const RdapJson& card, const std::string& path, const std::string& noun,
                 unsigned parts, RdapLines& out);
