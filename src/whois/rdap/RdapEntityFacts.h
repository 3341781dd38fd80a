// What the renderer reads from RDAP entities to choose and name them: their
// roles and status, the names on their card, the registrar that acts among
// several, and the words of a redaction.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "whois/rdap/RdapJson.h"

namespace rdaprender {

bool HasRole(const RdapJson& entity, std::string_view wanted);
bool HasStatus(const RdapJson& entity, std::string_view wanted);
// An RIR's maintainer ("ALOJALIA-MNT"): it keeps the record and carries
// the registrant role, but it holds nothing.
bool IsMaintainer(const RdapJson& entity);
// Inactive or removed: a registrar that no longer acts.
bool IsRetired(const RdapJson& entity);
// "inactive, removed": an entity's status in one line.
std::string StatusWords(const RdapJson& entity);

// The first non-empty text of a property of the entity's card.
std::optional<std::string> CardText(const RdapJson& entity, std::string_view property);
// What an entity is called: its name, else its organization, else its
// handle.
std::optional<std::string> EntityName(const RdapJson& entity);

// Of the registrars at these places of `entities` (not empty), the one
// acting for `object`: one not inactive or removed first; then one with the
// sponsor role; then one the registry names in its remarks ("registrar
// name", as nic.fr writes on the domain's contacts); then one whose status
// says active; else the first.
std::size_t ActingRegistrar(const RdapJson& object, const RdapJson& entities,
                            const std::vector<std::size_t>& registrars);

// An RFC 9537 redaction as the name of the field and the reason.
struct RedactionWords {
    std::string name = "Redacted field";
    std::string reason;
};
RedactionWords WordsOf(const RdapJson& redaction);

}  // namespace rdaprender
