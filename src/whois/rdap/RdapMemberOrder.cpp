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

#include "whois/rdap/RdapHandlers.h"
#include "whois/rdap/RdapKinds.h"
#include "whois/rdap/RdapLabels.h"

namespace rdaprender {

namespace {

// What renders each key fact of domains, name servers, networks,
// autonomous system numbers and error bodies; their kinds' rows
// (RdapKinds.cpp) say which and in what order.
constexpr auto kKeyFactHandlers = std::to_array<std::pair<KeyFact, MemberHandler>>({
    {KeyFact::ErrorCode, {"errorCode", &TopLevelScalar, rdaplabel::kErrorCode}},
    {KeyFact::ErrorTitle, {"title", &TopLevelScalar, rdaplabel::kTitle}},
    {KeyFact::ErrorDescription, {"description", &Description}},
    {KeyFact::LdhName, {"ldhName", &LdhName}},
    {KeyFact::UnicodeName, {"unicodeName", &UnicodeName}},
    {KeyFact::AutnumHandle, {"handle", &Scalar, rdaplabel::kHandle}},
    {KeyFact::StartAddress, {"startAddress", &StartAddress}},
    {KeyFact::EndAddress, {"endAddress", &EndAddress}},
    {KeyFact::Cidrs, {"cidr0_cidrs", &Cidrs}},
    {KeyFact::Name, {"name", &Scalar, rdaplabel::kName}},
    {KeyFact::StartAutnum, {"startAutnum", &AutnumRange}},
    {KeyFact::EndAutnum, {"endAutnum", &AutnumEnd}},
    {KeyFact::Handle, {"handle", &Handle, rdaplabel::kHandle}},
    {KeyFact::Type, {"type", &Scalar, rdaplabel::kType}},
    {KeyFact::Country, {"country", &Scalar, rdaplabel::kCountry}},
    {KeyFact::ParentHandle, {"parentHandle", &Scalar, rdaplabel::kParentHandle}},
    {KeyFact::OriginAutnums, {"arin_originas0_originautnums", &OriginAutnums}},
    {KeyFact::IpVersion, {"ipVersion", &Scalar, rdaplabel::kIpVersion}},
    {KeyFact::Status, {"status", &Status}},
    {KeyFact::IpAddresses, {"ipAddresses", &IpAddresses}},
    {KeyFact::ResourceHolder, {"entities", &ResourceHolder}},
    {KeyFact::AbuseContact, {"entities", &AbuseContact}},
    {KeyFact::Events, {"events", &Events}},
    {KeyFact::ActorEvents, {"asEventActor", &Events, rdaplabel::kAsActor}},
    {KeyFact::Registrar, {"entities", &Registrar}},
    {KeyFact::Holder, {"entities", &DomainHolder}},
    {KeyFact::NameServers, {"nameservers", &NameserverNames}},
    {KeyFact::SecureDns, {"secureDNS", &SecureDns}},
    {KeyFact::PublicIds, {"publicIds", &PublicIds}},
    {KeyFact::WhoisServer, {"port43", &PlainScalar, rdaplabel::kWhoisServer}},
    {KeyFact::Network, {"network", &Network}},
});

}  // namespace

// The handlers of a kind's key facts, in its row's order, looked up once
// for every row of the kinds table.
std::span<const MemberHandler> KeyFactsOf(RdapKind kind) {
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

namespace {

// After the key facts of every kind but entities: the contacts by role,
// the name servers' details, the objects a registry adds, the remarks and
// notices, related links.
constexpr auto kObjectRestRows = std::to_array<MemberHandler>({
    {"entities", &Contacts},
    {"nameservers", &NameserverDetails},
    {"fred_nsset", &ExtensionObject, rdaplabel::kNameServerSet},
    {"fred_keyset", &ExtensionObject, rdaplabel::kKeySet},
    {"redacted", &Redactions},
    {"domainSearchResults", &SearchResults},
    {"nameserverSearchResults", &SearchResults},
    {"entitySearchResults", &SearchResults},
    {"ipSearchResults", &SearchResults},
    {"autnumSearchResults", &SearchResults},
    {"records", &Records},
    {"remarks", &Remarks},
    {"notices", &Notices},
    {"links", &Links},
    {"objectClassName", &Silent},
    {"rdapConformance", &Conformance},
    {"lang", &Silent},
});

// A name server listed in a domain's record: its name and addresses are
// among the domain's key facts.
constexpr auto kNameServerKeyFactsRows = std::to_array<MemberHandler>({
    {"ldhName", &LdhName},
    {"unicodeName", &UnicodeName},
    {"ipAddresses", &IpAddresses},
});

// Entities: the name, the IANA ID and the abuse contact first (a
// registrar's key facts), then the rest of the card, the handle and the
// dates.
constexpr auto kEntitySummaryRows = std::to_array<MemberHandler>({
    {"vcardArray", &VcardSummary},
    {"publicIds", &PublicIds},
    {"links", &AboutLinks},
    {"entities", &NestedAbuseEntities},
});
// The registrar acting for a domain, among its key facts.
constexpr auto kRegistrarSummaryRows = std::to_array<MemberHandler>({
    {"vcardArray", &VcardSummary},
    {"handle", &HandleAsName},
    {"publicIds", &PublicIds},
    {"links", &AboutLinks},
    {"entities", &NestedAbuseEntities},
});
// The holder, among the key facts of a domain or network.
constexpr auto kHolderSummaryRows = std::to_array<MemberHandler>({
    {"vcardArray", &VcardSummary},
    {"contact_URI", &ContactFormSummary},
    {"handle", &HandleAsName, rdaplabel::kHandle},
});
constexpr auto kEntityShownBeforeRows = std::to_array<MemberHandler>({
    {"vcardArray", &ShownBefore},
    {"publicIds", &PublicIdsRest},
});
// A registrar's abuse contact among the key facts: its name and how to
// reach it.
constexpr auto kAbuseSummaryRows = std::to_array<MemberHandler>({
    {"vcardArray", &VcardSummary},
});
constexpr auto kEntityDetailsRows = std::to_array<MemberHandler>({
    {"errorCode", &TopLevelScalar, rdaplabel::kErrorCode},
    {"title", &TopLevelScalar, rdaplabel::kTitle},
    {"description", &Description},
    {"vcardArray", &VcardRest},
    {"contact_URI", &ContactFormRest},
    {"handle", &EntityHandle, rdaplabel::kHandle},
    {"roles", &Roles},
    {"status", &Status},
    {"events", &Events},
    {"asEventActor", &Events, rdaplabel::kAsActor},
    {"port43", &PlainScalar, rdaplabel::kWhoisServer},
    {"networks", &OwnNetworks},
    {"autnums", &OwnAutnums},
    {"entities", &Contacts},
    {"redacted", &Redactions},
    {"remarks", &Remarks},
    {"notices", &Notices},
    {"links", &Links},
    {"objectClassName", &Silent},
    {"rdapConformance", &Conformance},
    {"lang", &Silent},
});

}  // namespace

const std::span<const MemberHandler> kObjectRest = kObjectRestRows;
const std::span<const MemberHandler> kNameServerKeyFacts = kNameServerKeyFactsRows;
const std::span<const MemberHandler> kEntitySummary = kEntitySummaryRows;
const std::span<const MemberHandler> kRegistrarSummary = kRegistrarSummaryRows;
const std::span<const MemberHandler> kHolderSummary = kHolderSummaryRows;
const std::span<const MemberHandler> kEntityShownBefore = kEntityShownBeforeRows;
const std::span<const MemberHandler> kAbuseSummary = kAbuseSummaryRows;
const std::span<const MemberHandler> kEntityDetails = kEntityDetailsRows;

void WalkObject(Walker& w, const RdapJson& object, Scope scope, Tables tables) {
    const EntityShares shares = SharesOf(object, scope.kind, scope.shares, scope.sharesAround,
                                         MemberPath(scope.path, "entities"));
    scope.objectShares = &shares;
    w.Walk(object, scope, tables);
}

void WalkAll(Walker& w, const RdapJson& object, const Scope& scope) {
    if (scope.kind == RdapKind::Entity) {
        WalkObject(w, object, scope, {kEntitySummary, kEntityDetails});
    } else {
        WalkObject(w, object, scope, {KeyFactsOf(scope.kind), kObjectRest});
    }
}

std::span<const MemberHandler> SummaryOf(KeyShare share) {
    switch (share) {
        case kActingRegistrar:
            return kRegistrarSummary;
        case kRegistrarAbuse:
            return kAbuseSummary;
        case kHolder:
        case kResourceHolder:
            return kHolderSummary;
        case kAbuseContact:
        case kOtherRegistrar:
        case kNoShare:
            break;
    }
    return kEntitySummary;
}

const EntityShares& ObjectShares(const MemberView& m) {
    // Every walk that renders key facts or contacts is a WalkObject.
    static const EntityShares kNone;
    return m.scope.objectShares != nullptr ? *m.scope.objectShares : kNone;
}

}  // namespace rdaprender
