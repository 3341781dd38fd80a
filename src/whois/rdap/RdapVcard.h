// The contact card of an RDAP entity (jCard, RFC 7095) as lines labelled
// after the entity's noun: "Registrant Email: ...".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "whois/rdap/RdapJson.h"
#include "whois/rdap/RdapLines.h"

// Which properties a call renders, so that an entity's key facts (a
// registrar's name, an abuse contact's e-mail and telephone, where a holder
// is) can come before the rest of its card.
enum VcardParts : unsigned {
    kVcardName = 1,    // fn
    kVcardOrg = 2,     // org
    kVcardReach = 4,   // email, tel
    kVcardWhere = 8,   // an address's region and country
    kVcardKind = 16,   // kind: individual, org, group
    kVcardForm = 32,   // contact-uri: a web form that reaches the contact
    kVcardOther = 64,  // the rest of an address, URLs, ...
    kVcardNames = kVcardName | kVcardOrg,
    kVcardAll = 127,
};

// The role an entity's card is read for. A registrar acting for the object
// and a maintainer are named by their noun, as whois says it ("Registrar:
// MarkMonitor Inc.", "Maintainer: ALOJALIA-MNT"); any other entity by a
// name after its noun ("Registrant Name: ...").
enum class CardRole { Contact, Registrar, Maintainer };

// Renders the card's properties of the given parts; a property of an
// unexpected shape is listed among the unplaced members by the call that
// renders its part (an item that is no property at all, by the one with
// kVcardOther). False when the value is not a jCard at all.
// The first non-empty text of a property ("fn", "org"), nullopt when the
// card has none.
std::optional<std::string> VcardText(const RdapJson& card, std::string_view property);

bool RenderVcard(const RdapJson& card, const std::string& path, const std::string& noun,
                 CardRole role, unsigned parts, RdapLines& out);

// A number as a tel URI gives it ("tel:+1.5555550100;ext=12") or as text:
// without the scheme and with its extension in words ("+1.5555550100 ext. 12").
std::string VcardTelephoneNumber(std::string_view value);

// A vCard value as text: a string, or the non-empty parts of a structured
// value joined by ", "; nullopt for a shape that is neither.
std::optional<std::string> VcardValueText(const RdapJson& value);

// The country an address label names on its last line, not its only one
// ("...\nSPAIN"); nullopt where that line is a city, a street or a postal
// code ("Johannesburg 2196"): no country is better than a wrong one.
std::optional<std::string> CountryOfAddressLabel(const std::string& label);
