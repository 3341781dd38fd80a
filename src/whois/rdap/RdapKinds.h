// The kinds of RDAP object (RFC 9083 section 5) and, for each, what leads
// its lines: the noun they start with, whether its statuses are EPP's, and
// which of its entities stand among its key facts.
#pragma once

#include <string_view>

#include "whois/rdap/RdapJson.h"

enum class RdapKind { Other, Domain, NameServer, Network, Autnum, Entity };

// The entities an object's key facts name, after its own facts.
enum class KeyEntities {
    None,
    HolderAndAbuse,      // who holds the numbers, and where to report abuse
    RegistrarAndHolder,  // the acting registrar with its abuse contact, the holder
    RegistrarOnly,       // a name server's registrar
};

struct KindRow {
    RdapKind kind;
    std::string_view className;  // "ip network"
    std::string_view noun;       // "Network"
    bool eppStatuses;            // a domain registry's statuses, known by EPP names too
    KeyEntities keyEntities;
};

// The row of the object's class; the row of RdapKind::Other, whose noun is
// empty, for a class not in the table or none.
const KindRow& KindRowOf(const RdapJson& object);
const KindRow& KindRowOf(RdapKind kind);
