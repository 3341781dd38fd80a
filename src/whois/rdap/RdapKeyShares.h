// Which entities of an object take a share of its key facts, decided from
// the object before any of its lines are written: the registrar that acts
// and any other, the registrar's abuse contact, the holder, a network's
// abuse contact. Each share says what of the entity the key facts show, so
// that its lines with the contacts say the rest and nothing twice.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "whois/rdap/RdapJson.h"
#include "whois/rdap/RdapKinds.h"
#include "whois/rdap/RdapModel.h"

namespace rdaprender {

// The shares an entity takes, as bits: one entity may take several.
enum KeyShare : unsigned {
    kNoShare = 0,
    kOtherRegistrar = 1,  // a registrar that does not act: named on a line, shown with the contacts
    kActingRegistrar = 2,  // its name, IANA ID, web site and RDAP service
    kRegistrarAbuse = 4,   // the registrar's abuse contact, inside or beside it
    kHolder = 8,           // who holds a domain: name or organization, where, contact form
    kResourceHolder = 16,  // who holds a network or AS number: the same with its kind
    kAbuseContact = 32,    // where to report abuse of the numbers
};
// The shares whose lines come among the key facts.
inline constexpr unsigned kSummarized =
    kActingRegistrar | kRegistrarAbuse | kHolder | kResourceHolder | kAbuseContact;

// The shares of the entities of one object. An abuse contact that a
// network's key facts take may sit in one of its contacts: it is found in
// the shares of the object around.
struct EntityShares {
    std::vector<std::pair<const RdapJson*, unsigned>> shares;
    const EntityShares* outer = nullptr;
    // Which entities take them, for the key-fact handlers (none inside an
    // entity).
    KeyEntities key;

    unsigned Of(const RdapJson& entity) const;
};

// The shares of an object's entities, by the key facts of its kind's row;
// `entitiesPath` is where its entities sit. For an entity (kind
// RdapKind::Entity, taking `ownShares` of the object around), the abuse
// contacts inside it when it is a registrar whose abuse contact its key
// facts show.
EntityShares SharesOf(const RdapJson& object, RdapKind kind, unsigned ownShares,
                      const EntityShares* outer, const std::string& entitiesPath = "");

// The parts of an entity's card (RdapVcard.h) its shares show among the
// key facts; the names alone for an entity none of whose shares do, whose
// names lead its lines with the contacts.
unsigned CardPartsShown(const RdapJson& entity, unsigned shares);
// Whether its public IDs are among the key facts.
bool IdsShown(unsigned shares);
// Whether its handle stands for its name among the key facts: one known by
// no name or organization.
bool HandleShownAsName(const RdapJson& entity, unsigned shares);
// An abuse contact's remark of a title and one line, shown whole among the
// key facts (RIR's "Unvalidated POC").
bool RemarkShownWhole(const RdapJson& remark);
// A redaction of the holder's organization, name, region or country, shown
// beside the holder among the key facts of an object of this kind.
bool HolderRedactionShown(const RdapJson& object, RdapKind kind, const RdapJson& redaction);
// The holder's fields whose redaction is a key fact.
bool IsHolderRedaction(const RdapJson& redaction);

}  // namespace rdaprender
