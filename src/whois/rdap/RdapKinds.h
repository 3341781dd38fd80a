// The kinds of RDAP object (RFC 9083 section 5) and, for each, what leads
// its lines: the noun they start with, whose words its statuses are, and
// its key facts in the order a reader looks for them.
#pragma once

#include <span>
#include <string_view>

#include "whois/rdap/RdapJson.h"

enum class RdapKind { Other, Domain, NameServer, Network, Autnum, Entity };

// Whose words an object's statuses are.
enum class StatusSource {
    Epp,         // a domain registry's, known by their EPP names too
    OfNumbers,   // an address registry's, whatever reply lists the object
    OfTheReply,  // a domain registry's where the reply is one's
};

// A fact among an object's first lines: one member, or one share of it
// (the entities give a domain its registrar and its holder).
enum class KeyFact {
    ErrorCode,
    ErrorTitle,
    ErrorDescription,
    LdhName,
    UnicodeName,
    AutnumHandle,  // an AS number is known by its handle first ("AS15169")
    StartAddress,
    EndAddress,
    Cidrs,
    Name,
    StartAutnum,
    EndAutnum,
    Handle,
    Type,
    Country,
    ParentHandle,
    OriginAutnums,
    IpVersion,
    Status,
    IpAddresses,
    ResourceHolder,  // who holds the numbers, and what kind of holder it is
    AbuseContact,    // where to report abuse of the numbers
    Events,
    ActorEvents,
    Registrar,  // the acting registrar with its abuse contact; any other
    Holder,     // who holds the domain
    NameServers,
    SecureDns,
    PublicIds,
    WhoisServer,
    Network,
};

struct KindRow {
    RdapKind kind;
    std::string_view className;  // "ip network"
    std::string_view noun;       // "Network"
    StatusSource statuses;
    // Empty for an entity, whose lines have an order of their own.
    std::span<const KeyFact> keyFacts;
};

// The row of the object's class; the row of RdapKind::Other, whose noun is
// empty, for a class not in the table or none.
const KindRow& KindRowOf(const RdapJson& object);
const KindRow& KindRowOf(RdapKind kind);
// Every row, the one of RdapKind::Other last.
std::span<const KindRow> KindRows();
