// The handlers that render one kind of member each, grouped by the file
// they are in, and the tables that order an object's members
// (RdapMemberOrder.cpp). A handler writes lines through the walker and
// reads what it needs from the member, its object and its scope; none
// keeps anything for another.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "whois/rdap/RdapJson.h"
#include "whois/rdap/RdapKinds.h"
#include "whois/rdap/RdapScope.h"
#include "whois/rdap/RdapWalker.h"

namespace rdaprender {

// The order of the lines (RdapMemberOrder.cpp). The key facts of an object
// of the kind, as its row in the kinds table orders them; after them the
// members every kind but entities shares; an entity's shares among the
// key facts, and the rest of it.
std::span<const MemberHandler> KeyFactsOf(RdapKind kind);
extern const std::span<const MemberHandler> kObjectRest;
extern const std::span<const MemberHandler> kNameServerKeyFacts;
extern const std::span<const MemberHandler> kEntitySummary;
extern const std::span<const MemberHandler> kRegistrarSummary;
extern const std::span<const MemberHandler> kHolderSummary;
extern const std::span<const MemberHandler> kAbuseSummary;
extern const std::span<const MemberHandler> kEntityShownBefore;
extern const std::span<const MemberHandler> kEntityDetails;
// The members an entity's summary renders for its share of the key facts
// (one bit of KeyShare); for none, those that lead its lines with the
// contacts.
std::span<const MemberHandler> SummaryOf(KeyShare share);
// The walk over every member of an object in these tables, the shares of
// its entities among its key facts decided before its first line.
void WalkObject(Walker& w, const RdapJson& object, Scope scope, Tables tables);
// The same in its kind's tables.
void WalkAll(Walker& w, const RdapJson& object, const Scope& scope);
// The shares of the object's entities, as its walk decided them.
const EntityShares& ObjectShares(const MemberView& m);

// Any object (RdapObjectHandlers.cpp).
bool Silent(Walker& w, const MemberView& m);
bool Conformance(Walker& w, const MemberView& m);
bool Scalar(Walker& w, const MemberView& m);
bool PlainScalar(Walker& w, const MemberView& m);
bool TopLevelScalar(Walker& w, const MemberView& m);
bool Status(Walker& w, const MemberView& m);
bool Handle(Walker& w, const MemberView& m);
bool SearchResults(Walker& w, const MemberView& m);
bool ExtensionObject(Walker& w, const MemberView& m);
bool Records(Walker& w, const MemberView& m);

// Domains and name servers (RdapDomainHandlers.cpp).
bool LdhName(Walker& w, const MemberView& m);
bool UnicodeName(Walker& w, const MemberView& m);
bool NameserverNames(Walker& w, const MemberView& m);
bool NameserverDetails(Walker& w, const MemberView& m);
bool SecureDns(Walker& w, const MemberView& m);
bool IpAddresses(Walker& w, const MemberView& m);

// IP networks and autonomous system numbers (RdapNetworkHandlers.cpp).
bool StartAddress(Walker& w, const MemberView& m);
bool EndAddress(Walker& w, const MemberView& m);
bool AutnumRange(Walker& w, const MemberView& m);
bool AutnumEnd(Walker& w, const MemberView& m);
bool Cidrs(Walker& w, const MemberView& m);
bool OriginAutnums(Walker& w, const MemberView& m);
bool Network(Walker& w, const MemberView& m);

// Dates, links, remarks, notices, an error's words (RdapNoticeHandlers.cpp).
bool Events(Walker& w, const MemberView& m);
bool Links(Walker& w, const MemberView& m);
bool Remarks(Walker& w, const MemberView& m);
bool Notices(Walker& w, const MemberView& m);
bool Description(Walker& w, const MemberView& m);
// Which links a list shows: an object's own, only those to related
// records; a remark's, every one but to itself.
enum class LinksShown { Related, AllButSelf };
bool LinkLines(Walker& w, const RdapJson& value, const std::string& path, const std::string& noun,
               LinksShown shown);

// The entities among the key facts (RdapKeyEntityHandlers.cpp).
bool ResourceHolder(Walker& w, const MemberView& m);
bool AbuseContact(Walker& w, const MemberView& m);
bool Registrar(Walker& w, const MemberView& m);
bool DomainHolder(Walker& w, const MemberView& m);

// Entities and redactions (RdapEntityHandlers.cpp).
bool Roles(Walker& w, const MemberView& m);
bool ShownBefore(Walker& w, const MemberView& m);
bool NestedAbuseEntities(Walker& w, const MemberView& m);
bool Contacts(Walker& w, const MemberView& m);
bool OwnNetworks(Walker& w, const MemberView& m);
bool OwnAutnums(Walker& w, const MemberView& m);
bool VcardSummary(Walker& w, const MemberView& m);
bool VcardRest(Walker& w, const MemberView& m);
bool HandleAsName(Walker& w, const MemberView& m);
bool EntityHandle(Walker& w, const MemberView& m);
bool ContactFormSummary(Walker& w, const MemberView& m);
bool ContactFormRest(Walker& w, const MemberView& m);
bool AboutLinks(Walker& w, const MemberView& m);
bool PublicIds(Walker& w, const MemberView& m);
bool PublicIdsRest(Walker& w, const MemberView& m);
bool Redactions(Walker& w, const MemberView& m);
// An entity's lines among the key facts for its share of them (one bit of
// KeyShare): those of its summary's table, with the parts of its card the
// share shows; the rest of it comes with the contacts.
void Summarize(Walker& w, const RdapJson& entity, const Scope& scope, KeyShare share);

}  // namespace rdaprender
