#include "whois/rdap/RdapKinds.h"

#include <algorithm>
#include <array>

#include "whois/AsciiText.h"

namespace {

using F = KeyFact;

// The key facts of each kind: an error's words, the name and handle, a
// network's range, the status, a name server's addresses, a network's
// holder and abuse contact, the dates, a domain's registrar and holder, its
// name servers and DNSSEC. Every kind keeps a place for the facts of the
// others, which some servers send (a domain's record with a range reads as
// well); where the handle and the entities stand is each kind's own.
constexpr std::array kDomainFacts{
    F::ErrorCode,   F::ErrorTitle,   F::ErrorDescription, F::LdhName,
    F::UnicodeName, F::StartAddress, F::EndAddress,       F::Cidrs,
    F::Name,        F::StartAutnum,  F::EndAutnum,        F::Handle,
    F::Type,        F::Country,      F::ParentHandle,     F::OriginAutnums,
    F::IpVersion,   F::Status,       F::IpAddresses,      F::Events,
    F::ActorEvents, F::Registrar,    F::Holder,           F::NameServers,
    F::SecureDns,   F::PublicIds,    F::WhoisServer,      F::Network,
};
// A name server, or an object of a kind not in the table, names its
// registrar, not a holder.
constexpr std::array kRegistrarOnlyFacts{
    F::ErrorCode,   F::ErrorTitle,   F::ErrorDescription, F::LdhName,
    F::UnicodeName, F::StartAddress, F::EndAddress,       F::Cidrs,
    F::Name,        F::StartAutnum,  F::EndAutnum,        F::Handle,
    F::Type,        F::Country,      F::ParentHandle,     F::OriginAutnums,
    F::IpVersion,   F::Status,       F::IpAddresses,      F::Events,
    F::ActorEvents, F::Registrar,    F::NameServers,      F::SecureDns,
    F::PublicIds,   F::WhoisServer,  F::Network,
};
constexpr std::array kNetworkFacts{
    F::ErrorCode,    F::ErrorTitle,   F::ErrorDescription, F::LdhName,
    F::UnicodeName,  F::StartAddress, F::EndAddress,       F::Cidrs,
    F::Name,         F::StartAutnum,  F::EndAutnum,        F::Handle,
    F::Type,         F::Country,      F::ParentHandle,     F::OriginAutnums,
    F::IpVersion,    F::Status,       F::IpAddresses,      F::ResourceHolder,
    F::AbuseContact, F::Events,       F::ActorEvents,      F::NameServers,
    F::SecureDns,    F::PublicIds,    F::WhoisServer,      F::Network,
};
constexpr std::array kAutnumFacts{
    F::ErrorCode,    F::ErrorTitle,   F::ErrorDescription, F::LdhName,
    F::UnicodeName,  F::AutnumHandle, F::StartAddress,     F::EndAddress,
    F::Cidrs,        F::Name,         F::StartAutnum,      F::EndAutnum,
    F::Type,         F::Country,      F::ParentHandle,     F::OriginAutnums,
    F::IpVersion,    F::Status,       F::IpAddresses,      F::ResourceHolder,
    F::AbuseContact, F::Events,       F::ActorEvents,      F::NameServers,
    F::SecureDns,    F::PublicIds,    F::WhoisServer,      F::Network,
};

// One row per kind. A new kind of object is a row here and, at most, a
// handler for a member of its own.
constexpr std::array<KindRow, 6> kKinds{{
    {RdapKind::Domain, "domain", "Domain", StatusSource::Epp, kDomainFacts},
    {RdapKind::NameServer, "nameserver", "Name Server", StatusSource::Epp, kRegistrarOnlyFacts},
    {RdapKind::Network, "ip network", "Network", StatusSource::OfNumbers, kNetworkFacts},
    {RdapKind::Autnum, "autnum", "Autnum", StatusSource::OfNumbers, kAutnumFacts},
    {RdapKind::Entity, "entity", "Entity", StatusSource::OfTheReply, {}},
    {RdapKind::Other, "", "", StatusSource::OfTheReply, kRegistrarOnlyFacts},
}};

}  // namespace

const KindRow& KindRowOf(RdapKind kind) {
    return *std::find_if(kKinds.begin(), kKinds.end() - 1,
                         [&](const KindRow& row) { return row.kind == kind; });
}

const KindRow& KindRowOf(const RdapJson& object) {
    const std::string* name = StringMember(object, "objectClassName");
    if (name == nullptr) {
        return kKinds.back();
    }
    return *std::find_if(kKinds.begin(), kKinds.end() - 1, [&](const KindRow& row) {
        return EqualsIgnoringAsciiCase(row.className, *name);
    });
}

std::span<const KindRow> KindRows() {
    return kKinds;
}
