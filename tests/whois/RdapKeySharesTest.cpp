// Which entity takes which share of an object's key facts, decided from
// the object before any line is written, and what each share leaves for
// the entity's lines with the contacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "CaseName.h"
#include "whois/rdap/RdapHandlers.h"
#include "whois/rdap/RdapJson.h"
#include "whois/rdap/RdapKeyShares.h"
#include "whois/rdap/RdapVcard.h"

namespace {

using namespace rdaprender;

// One row gives an object as JSON text, the kind to read it as, and the shares its entities must
// get. The test feeds the first two through SharesOf() and asks the result about each entity in
// turn. A share is a bit in a mask, so one entity can hold two at once.
struct SharesCase {
    const char* name;
    const char* object;
    RdapKind kind;
    // This matters in the rows of kind Entity, where the same nested abuse contact gets
    // kRegistrarAbuse under kActingRegistrar but kNoShare under kHolder. The other rows pass
    // kNoShare.
    unsigned ownShares;            // an entity's, in the object around it
    // Compared whole and in order, so a row needs one value per entity, with kNoShare written out
    // for those that take nothing.
    std::vector<unsigned> shares;  // of each item of "entities"
};

class Shares : public testing::TestWithParam<SharesCase> {};

// The last argument is the object around the one read. It is null here, so these rows show what is
// decided without one.
TEST_P(Shares, OfEachEntityByTheKindsRow) {
    const RdapJson object = RdapJson::parse(GetParam().object);
    const EntityShares shares = SharesOf(object, GetParam().kind, GetParam().ownShares, nullptr);
    std::vector<unsigned> found;
    // The loop takes references into the parsed object, so Of() is asked about the very items
    // SharesOf() read, not about copies.
    for (const RdapJson& entity : object.at("entities")) {
        found.push_back(shares.Of(entity));
    }
    EXPECT_EQ(found, GetParam().shares);
}

// One list serves four kinds. The inactive registrar comes first, so the acting share must go past
// it to item 1, and the registrant with the handle A-MNT comes before the plain one, so the
// holder's share must go past item 3 to item 4. The technical contact gets nothing under these
// four kinds.
constexpr const char* kDomainEntities = R"({"entities":[
    {"roles":["registrar"],"status":["inactive"]},
    {"roles":["registrar"]},
    {"roles":["abuse"]},
    {"handle":"A-MNT","roles":["registrant"]},
    {"roles":["registrant"]},
    {"roles":["technical"]}]})";

// The first four rows differ in kind alone. Read as a network, the list gives item 2 kAbuseContact
// and item 4 kResourceHolder, while both registrars get nothing. Read as a domain, the same item 2
// is kRegistrarAbuse and item 4 is kHolder. The rows of kind Entity then vary the outer entity's
// own shares and roles.
INSTANTIATE_TEST_SUITE_P(
    RdapKeyShares, Shares,
    testing::Values(
        // A domain's row has the registrar and the holder; a network's and
        // an AS number's the holder with its kind and the abuse contact; a
        // name server's the registrar alone.
        SharesCase{
            "Domain",
            kDomainEntities,
            RdapKind::Domain,
            kNoShare,
            {kOtherRegistrar, kActingRegistrar, kRegistrarAbuse, kNoShare, kHolder, kNoShare}},
        SharesCase{"Network",
                   kDomainEntities,
                   RdapKind::Network,
                   kNoShare,
                   {kNoShare, kNoShare, kAbuseContact, kNoShare, kResourceHolder, kNoShare}},
        SharesCase{"Autnum",
                   kDomainEntities,
                   RdapKind::Autnum,
                   kNoShare,
                   {kNoShare, kNoShare, kAbuseContact, kNoShare, kResourceHolder, kNoShare}},
        SharesCase{
            "NameServer",
            kDomainEntities,
            RdapKind::NameServer,
            kNoShare,
            {kOtherRegistrar, kActingRegistrar, kRegistrarAbuse, kNoShare, kNoShare, kNoShare}},
        SharesCase{"OneEntityTakesTwoShares",
                   R"({"entities":[{"roles":["registrant","abuse"]}]})",
                   RdapKind::Network,
                   kNoShare,
                   {kResourceHolder | kAbuseContact}},
        // Inside an entity: a registrar's abuse contacts lead its lines,
        // unless the registrar is among the key facts only as a holder.
        SharesCase{"AbuseInsideARegistrar",
                   R"({"roles":["registrar"],"entities":[{"roles":["abuse"]},{"roles":["tech"]}]})",
                   RdapKind::Entity,
                   kActingRegistrar,
                   {kRegistrarAbuse, kNoShare}},
        SharesCase{"AbuseInsideARegistrarAmongTheContacts",
                   R"({"roles":["registrar"],"entities":[{"roles":["abuse"]}]})",
                   RdapKind::Entity,
                   kOtherRegistrar,
                   {kRegistrarAbuse}},
        SharesCase{"AbuseInsideARegistrarThatHolds",
                   R"({"roles":["registrar"],"entities":[{"roles":["abuse"]}]})",
                   RdapKind::Entity,
                   kHolder,
                   {kNoShare}},
        SharesCase{"AbuseInsideAContact",
                   R"({"roles":["technical"],"entities":[{"roles":["abuse"]}]})",
                   RdapKind::Entity,
                   kNoShare,
                   {kNoShare}}),
    CaseName());

// An abuse contact that a network's key facts take from inside a contact
// is found through the shares of the network around that contact.
TEST(RdapKeyShares, NestedAbuseContactFoundInTheObjectAround) {
    const RdapJson network = RdapJson::parse(
        R"({"entities":[{"roles":["registrant"],"entities":[{"roles":["abuse"]}]}]})");
    // The outer shares come first because the inner call needs them twice: for the registrant's
    // own share, and as the object to look through for the nested contact.
    const EntityShares around = SharesOf(network, RdapKind::Network, kNoShare, nullptr);
    const RdapJson& registrant = network["entities"][0];
    const EntityShares inside =
        SharesOf(registrant, RdapKind::Entity, around.Of(registrant), &around);
    // With a null outer object, an abuse entity inside a contact gets kNoShare in the table above.
    // Here the network around it supplies kAbuseContact.
    EXPECT_EQ(inside.Of(registrant["entities"][0]), kAbuseContact);
    // The nested contact's share is not added to the registrant that contains it, which still has
    // kResourceHolder alone.
    EXPECT_EQ(around.Of(registrant), kResourceHolder);
}

struct PartsCase {
    const char* name;
    const char* entity;
    unsigned shares;
    // A mask of the card parts that the given shares put among the key facts.
    unsigned parts;
    bool ids;
    // True in the rows where an acting registrar or a holder has a handle but no name or
    // organization on its card.
    bool handleAsName;
};

class PartsShown : public testing::TestWithParam<PartsCase> {};

// IdsShown() depends on the shares alone. The other two also take the entity, because their answer
// changes with the names its card has.
TEST_P(PartsShown, ByTheShares) {
    const RdapJson entity = RdapJson::parse(GetParam().entity);
    EXPECT_EQ(CardPartsShown(entity, GetParam().shares), GetParam().parts);
    EXPECT_EQ(IdsShown(GetParam().shares), GetParam().ids);
    EXPECT_EQ(HandleShownAsName(entity, GetParam().shares), GetParam().handleAsName);
}

// Three entities with the same handle: one with a name on its card, one with an organization, one
// with no card. A card property is an array of its name, parameters, type and value.
constexpr const char* kNamed = R"({"handle":"H","vcardArray":["vcard",[["fn",{},"text","N"]]]})";
constexpr const char* kOrg = R"({"handle":"H","vcardArray":["vcard",[["org",{},"text","O"]]]})";
constexpr const char* kHandleOnly = R"({"handle":"H"})";

// A holder is shown under one name: kVcardName for kNamed, kVcardOrg for kOrg, and kVcardName with
// the handle in its place for kHandleOnly. A registrar shows kVcardNames whichever it has. In the
// last row the masks add up: the names and IDs come from the registrar's share, the address and
// form parts from the holder's.
INSTANTIATE_TEST_SUITE_P(
    RdapKeyShares, PartsShown,
    testing::Values(
        PartsCase{"Contact", kNamed, kNoShare, kVcardNames, false, false},
        PartsCase{"OtherRegistrar", kHandleOnly, kOtherRegistrar, kVcardNames, false, false},
        PartsCase{"ActingRegistrar", kNamed, kActingRegistrar, kVcardNames, true, false},
        PartsCase{"ActingRegistrarByHandle", kHandleOnly, kActingRegistrar, kVcardNames, true,
                  true},
        PartsCase{"RegistrarAbuse", kHandleOnly, kRegistrarAbuse, kVcardNames | kVcardReach, false,
                  false},
        PartsCase{"NetworksAbuse", kNamed, kAbuseContact, kVcardNames | kVcardReach, true, false},
        PartsCase{"HolderByName", kNamed, kHolder, kVcardName | kVcardWhere | kVcardForm, false,
                  false},
        PartsCase{"HolderByOrganization", kOrg, kHolder, kVcardOrg | kVcardWhere | kVcardForm,
                  false, false},
        PartsCase{"ResourceHolderWithItsKind", kOrg, kResourceHolder,
                  kVcardOrg | kVcardWhere | kVcardForm | kVcardKind, false, false},
        PartsCase{"HolderByHandle", kHandleOnly, kHolder, kVcardName | kVcardWhere | kVcardForm,
                  false, true},
        PartsCase{"TwoSharesShowBoth", kOrg, kActingRegistrar | kHolder,
                  kVcardNames | kVcardWhere | kVcardForm, true, false}),
    CaseName());

// What the contacts leave out as shown is what each share's summary
// table renders: its public IDs, its handle in place of a name.
TEST(RdapKeyShares, SharesAgreeWithTheirSummaryTables) {
    // The entity must have no card. With a name to show, HandleShownAsName() would be false
    // whatever the table renders.
    const RdapJson handleOnly = RdapJson::parse(kHandleOnly);
    for (const KeyShare share : {kOtherRegistrar, kActingRegistrar, kRegistrarAbuse, kHolder,
                                 kResourceHolder, kAbuseContact}) {
        SCOPED_TRACE(share);
        const std::span<const MemberHandler> table = SummaryOf(share);
        const auto renders = [&](std::string_view member) {
            return std::any_of(table.begin(), table.end(),
                               [&](const MemberHandler& entry) { return entry.member == member; });
        };
        // A share outside kSummarized must give false for both questions below, even if its table
        // has a handler for the member.
        const bool summarized = (share & kSummarized) != 0;
        EXPECT_EQ(summarized && renders("publicIds"), IdsShown(share));
        EXPECT_EQ(summarized && renders("handle"), HandleShownAsName(handleOnly, share));
        // Required of all six shares, summarized or not.
        EXPECT_TRUE(renders("vcardArray"));
    }
}

TEST(RdapKeyShares, RemarkShownWholeHasATitleAndOneLine) {
    struct Row {
        const char* remark;
        bool whole;
    };
    // The first remark is the one shown whole. Each of the others breaks it in one way: a line
    // break inside the line, a second line, a further member, a type in place of the title, or a
    // description that is a string and not an array.
    for (const Row& row : {
             Row{R"({"title":"Unvalidated POC","description":["Since 2020"]})", true},
             Row{R"({"title":"T","description":["two\nlines"]})", false},
             Row{R"({"title":"T","description":["a","b"]})", false},
             Row{R"({"title":"T","description":["a"],"links":[]})", false},
             Row{R"({"type":"T","description":["a"]})", false},
             Row{R"({"title":"T","description":"a"})", false},
         }) {
        SCOPED_TRACE(row.remark);
        EXPECT_EQ(RemarkShownWhole(RdapJson::parse(row.remark)), row.whole);
    }
}

TEST(RdapKeyShares, HolderRedactionsBesideTheHolderOfKindsThatShowOne) {
    // The list is empty but present, and that is enough for the redaction to be shown. The last
    // check leaves the member out and expects false.
    const RdapJson object = RdapJson::parse(R"({"entities":[]})");
    // The field's name is given here under "description" and in the next fixture under "type".
    const RdapJson country = RdapJson::parse(R"({"name":{"description":"Registrant Country"}})");
    const RdapJson phone = RdapJson::parse(R"({"name":{"type":"Registrant Phone"}})");
    EXPECT_TRUE(HolderRedactionShown(object, RdapKind::Domain, country));
    EXPECT_TRUE(HolderRedactionShown(object, RdapKind::Network, country));
    // Same object and kind as the first check, so the field named in the redaction makes the
    // difference.
    EXPECT_FALSE(HolderRedactionShown(object, RdapKind::Domain, phone));
    EXPECT_FALSE(HolderRedactionShown(object, RdapKind::NameServer, country));
    EXPECT_FALSE(HolderRedactionShown(object, RdapKind::Entity, country));
    // No entities, no holder to stand beside.
    EXPECT_FALSE(HolderRedactionShown(RdapJson::object(), RdapKind::Domain, country));
}

}  // namespace
