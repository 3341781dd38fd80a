// The order of an object's lines: which member renders where, and by
// which handler. Domains, name servers, networks, AS numbers and error
// bodies lead with their kind's key facts (the kinds table in
// RdapKinds.cpp says which and in what order), then the members every
// kind shares; entities have tables of their own, one for each share of
// an entity that comes among the key facts.
#include <algorithm>
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "whois/rdap/RdapKinds.h"
#include "whois/rdap/RdapRenderer.h"

namespace rdaprender {

using R = Renderer;

// What renders each key fact of domains, name servers, networks,
// autonomous system numbers and error bodies; their kinds' rows
// (RdapKinds.cpp) say which and in what order.
const std::array<std::pair<KeyFact, MemberHandler>, 31> Renderer::kKeyFactHandlers{{
    {KeyFact::ErrorCode, {"errorCode", &R::TopLevelScalar, "Error Code"}},
    {KeyFact::ErrorTitle, {"title", &R::TopLevelScalar, "Title"}},
    {KeyFact::ErrorDescription, {"description", &R::Description}},
    {KeyFact::LdhName, {"ldhName", &R::LdhName}},
    {KeyFact::UnicodeName, {"unicodeName", &R::UnicodeName}},
    {KeyFact::AutnumHandle, {"handle", &R::Scalar, "Handle"}},
    {KeyFact::StartAddress, {"startAddress", &R::StartAddress}},
    {KeyFact::EndAddress, {"endAddress", &R::EndAddress}},
    {KeyFact::Cidrs, {"cidr0_cidrs", &R::Cidrs}},
    {KeyFact::Name, {"name", &R::Scalar, "Name"}},
    {KeyFact::StartAutnum, {"startAutnum", &R::AutnumRange}},
    {KeyFact::EndAutnum, {"endAutnum", &R::AutnumEnd}},
    {KeyFact::Handle, {"handle", &R::Handle, "Handle"}},
    {KeyFact::Type, {"type", &R::Scalar, "Type"}},
    {KeyFact::Country, {"country", &R::Scalar, "Country"}},
    {KeyFact::ParentHandle, {"parentHandle", &R::Scalar, "Parent Handle"}},
    {KeyFact::OriginAutnums, {"arin_originas0_originautnums", &R::OriginAutnums}},
    {KeyFact::IpVersion, {"ipVersion", &R::Scalar, "IP Version"}},
    {KeyFact::Status, {"status", &R::Status}},
    {KeyFact::IpAddresses, {"ipAddresses", &R::IpAddresses}},
    {KeyFact::ResourceHolder, {"entities", &R::ResourceHolder}},
    {KeyFact::AbuseContact, {"entities", &R::AbuseContact}},
    {KeyFact::Events, {"events", &R::Events}},
    {KeyFact::ActorEvents, {"asEventActor", &R::Events, "(as actor)"}},
    {KeyFact::Registrar, {"entities", &R::Registrar}},
    {KeyFact::Holder, {"entities", &R::DomainHolder}},
    {KeyFact::NameServers, {"nameservers", &R::NameserverNames}},
    {KeyFact::SecureDns, {"secureDNS", &R::SecureDns}},
    {KeyFact::PublicIds, {"publicIds", &R::PublicIds}},
    {KeyFact::WhoisServer, {"port43", &R::PlainScalar, "Whois Server"}},
    {KeyFact::Network, {"network", &R::Network}},
}};

// The handlers of a kind's key facts, in its row's order, looked up once
// for every row of the kinds table.
std::span<const MemberHandler> Renderer::KeyFactsOf(RdapKind kind) {
    static const std::vector<std::vector<MemberHandler>> tables = [] {
        std::vector<std::vector<MemberHandler>> built;
        for (const KindRow& row : KindRows()) {
            std::vector<MemberHandler>& table = built.emplace_back();
            for (const KeyFact fact : row.keyFacts) {
                table.push_back(std::find_if(kKeyFactHandlers.begin(), kKeyFactHandlers.end(),
                                             [&](const auto& entry) { return entry.first == fact; })
                                    ->second);
            }
        }
        return built;
    }();
    return tables[static_cast<std::size_t>(&KindRowOf(kind) - KindRows().data())];
}

// After the key facts of every kind but entities: the contacts by role,
// the name servers' details, the objects a registry adds, the remarks and
// notices, related links.
const std::array<MemberHandler, 18> Renderer::kObjectRest{{
    {"entities", &R::Contacts},
    {"nameservers", &R::NameserverDetails},
    {"fred_nsset", &R::ExtensionObject, "Name Server Set"},
    {"fred_keyset", &R::ExtensionObject, "Key Set"},
    {"redacted", &R::Redactions},
    {"domainSearchResults", &R::SearchResults},
    {"nameserverSearchResults", &R::SearchResults},
    {"entitySearchResults", &R::SearchResults},
    {"ipSearchResults", &R::SearchResults},
    {"autnumSearchResults", &R::SearchResults},
    {"records", &R::Records},
    {"remarks", &R::Remarks},
    {"notices", &R::Notices},
    {"links", &R::Links},
    {"objectClassName", &R::Silent},
    {"rdapConformance", &R::Conformance},
    {"lang", &R::Silent},
}};

// A name server listed in a domain's record: its name and addresses are
// among the domain's key facts.
const std::array<MemberHandler, 3> Renderer::kNameServerKeyFacts{{
    {"ldhName", &R::LdhName},
    {"unicodeName", &R::UnicodeName},
    {"ipAddresses", &R::IpAddresses},
}};

// Entities: the name, the IANA ID and the abuse contact first (a
// registrar's key facts), then the rest of the card, the handle and the
// dates.
const std::array<MemberHandler, 4> Renderer::kEntitySummary{{
    {"vcardArray", &R::VcardSummary},
    {"publicIds", &R::PublicIds},
    {"links", &R::AboutLinks},
    {"entities", &R::NestedAbuseEntities},
}};
// The registrar acting for a domain, among its key facts.
const std::array<MemberHandler, 5> Renderer::kRegistrarSummary{{
    {"vcardArray", &R::VcardSummary},
    {"handle", &R::HandleAsName},
    {"publicIds", &R::PublicIds},
    {"links", &R::AboutLinks},
    {"entities", &R::NestedAbuseEntities},
}};
// The holder, among the key facts of a domain or network.
const std::array<MemberHandler, 3> Renderer::kHolderSummary{{
    {"vcardArray", &R::VcardSummary},
    {"contact_URI", &R::ContactFormSummary},
    {"handle", &R::HandleAsName, "Handle"},
}};
const std::array<MemberHandler, 2> Renderer::kEntityShownBefore{{
    {"vcardArray", &R::ShownBefore},
    {"publicIds", &R::PublicIdsRest},
}};
// A registrar's abuse contact among the key facts: its name and how to
// reach it.
const std::array<MemberHandler, 1> Renderer::kAbuseSummary{{
    {"vcardArray", &R::VcardSummary},
}};
const std::array<MemberHandler, 21> Renderer::kEntityDetails{{
    {"errorCode", &R::TopLevelScalar, "Error Code"},
    {"title", &R::TopLevelScalar, "Title"},
    {"description", &R::Description},
    {"vcardArray", &R::VcardRest},
    {"contact_URI", &R::ContactFormRest},
    {"handle", &R::EntityHandle, "Handle"},
    {"roles", &R::Roles},
    {"status", &R::Status},
    {"events", &R::Events},
    {"asEventActor", &R::Events, "(as actor)"},
    {"port43", &R::PlainScalar, "Whois Server"},
    {"networks", &R::OwnNetworks},
    {"autnums", &R::OwnAutnums},
    {"entities", &R::Contacts},
    {"redacted", &R::Redactions},
    {"remarks", &R::Remarks},
    {"notices", &R::Notices},
    {"links", &R::Links},
    {"objectClassName", &R::Silent},
    {"rdapConformance", &R::Conformance},
    {"lang", &R::Silent},
}};

}  // namespace rdaprender
