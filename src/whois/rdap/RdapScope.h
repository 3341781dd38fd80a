// Where an RDAP object sits in a reply and the nouns its lines are
// labelled after: "Domain", "Name Server Registrar", an entity's roles
// ("Registrar Abuse Contact", "Tech/Billing"), and how an entity's card
// names it.
#pragma once

#include <string>

#include "whois/rdap/RdapJson.h"
#include "whois/rdap/RdapKeyShares.h"
#include "whois/rdap/RdapKinds.h"
#include "whois/rdap/RdapVcard.h"

namespace rdaprender {

// Where an object sits and how its lines are labelled.
struct Scope {
    std::string noun;       // "Domain", "Registrar", "Registrar Abuse Contact"
    std::string plainNoun;  // empty for the reply itself: its events need no noun
    std::string path;       // "entities[0]", for members listed at the end
    RdapKind kind = RdapKind::Other;
    // The noun the object's own contacts and registrar are labelled after
    // ("Registrar Abuse Contact", "Name Server Registrar"): an entity's
    // roles, a name server listed in a domain's record; empty for the
    // reply's own and for those of an entity with no role to name it by.
    std::string contactsNoun = {};
    // How an entity's card names it: by the noun for the registrar acting
    // for the object and for a maintainer.
    CardRole role = CardRole::Contact;
    bool topLevel = false;
    // A name server whose name and addresses are among the key facts: its
    // other members follow with the contacts.
    bool keyFactsShown = false;
    // The parts of an entity's card its summary shows (RdapVcard.h): the
    // names, unless the entity is among the key facts with more. It goes
    // with the entity's scope so that it ends with the entity.
    unsigned summaryParts = kVcardNames;
    // An entity's shares of the key facts of the object around it
    // (RdapKeyShares.h), and the shares of that object's entities, which
    // the entity's own contacts may take part in.
    unsigned shares = kNoShare;
    const EntityShares* sharesAround = nullptr;
    // The shares of the object's own entities, decided when its walk
    // began (WalkObject).
    const EntityShares* objectShares = nullptr;
};

// The scope of a domain, name server, network or AS number, or of an object
// a registry adds under a member of its own (RdapKind::Other).
Scope ObjectScope(RdapKind kind, const std::string& path);
Scope ObjectScope(const std::string& noun, const std::string& path);
// The scope of an entity among the key facts, under a noun of its own
// ("Registrar", "Abuse Contact").
Scope KeyEntityScope(const std::string& noun, const std::string& path,
                     CardRole role = CardRole::Contact);

// The scope of an object by its class: an entity's noun is its roles, an
// object of a class not in the kinds table is named by its class.
Scope ScopeOf(const RdapJson& object, const std::string& path);

// The scope of an entity: its roles make the noun, after the contacts noun
// of the object it sits in (none for the reply itself). A registrar that
// does not act for the object (kOtherRegistrar among its shares) is an
// "Other Registrar".
Scope EntityScope(const RdapJson& entity, const Scope& outer, const std::string& path,
                  unsigned shares = kNoShare);

}  // namespace rdaprender
