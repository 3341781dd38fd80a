// Reading a reply into typed facts, with no text output: a card's name,
// country, e-mails, phones and faxes; which entity is the acting registrar,
// the holder, the abuse contact; an entity's own networks and AS numbers;
// name servers, dates, remarks and links. Small fixtures show each fault,
// and the real replies that once read wrong show that they read right.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "RdapSamples.h"
#include "whois/rdap/RdapJson.h"
#include "whois/rdap/RdapModel.h"

namespace {

using rdaprender::CardFacts;
using rdaprender::KeyEntities;
using Texts = std::vector<std::string>;

// Turns a fixture or a sample into JSON for ReadCard(), ReadKeyEntities() or ReadObject(). Text
// that does not parse fails the test with the text in the message, then gives an empty object, so
// the caller never reads an empty optional. It uses EXPECT because gtest's ASSERT macros return
// without a value and cannot stand in a function that returns one.
RdapJson Parsed(const std::string& text) {
    std::optional<RdapJson> json = ParseRdapJson(text);
    EXPECT_TRUE(json.has_value()) << text;
    return json ? *json : RdapJson::object();
}

// ---- Cards ----

struct CardCase {
    const char* name;
    const char* card;  // the vcardArray
    // No value means the card states no such fact. An empty "fn" counts as none and is not
    // reported as an empty name.
    std::optional<std::string> fn;
    std::optional<std::string> org;
    // The country in the card's own wording, "SPAIN" or "ZA"; the rows expect no conversion
    // between names and codes.
    std::optional<std::string> country;
    Texts phones;
    // Kept apart from the phones, so a fax number that lands among the phones fails both
    // comparisons.
    Texts faxes;
};

class Cards : public testing::TestWithParam<CardCase> {};

// All five facts are compared in each row, so a fact read where the card has none fails as surely
// as one that is missed.
TEST_P(Cards, ReadAsTypedFacts) {
    const CardFacts card = rdaprender::ReadCard(Parsed(GetParam().card));
    EXPECT_EQ(card.name, GetParam().fn);
    EXPECT_EQ(card.organization, GetParam().org);
    EXPECT_EQ(card.country, GetParam().country);
    EXPECT_EQ(card.phones, GetParam().phones);
    EXPECT_EQ(card.faxes, GetParam().faxes);
}

// The country is the seventh part of "adr". Where that is empty, the "cc" parameter gives it, as
// with "ZA", and after that the label's last line, provided it names a country: "France" counts,
// "Johannesburg 2196" does not, and a label of one line gives nothing. In the fax row the
// parameter key is matched in any case and its value may be a string or an array;
// "tel:+1.555;ext=12" loses its scheme and becomes "+1.555 ext. 12". An organization sent as a
// list is joined with commas.
INSTANTIATE_TEST_SUITE_P(
    RdapModel, Cards,
    testing::Values(CardCase{"CountryComponent",
                             R"(["vcard",[["fn",{},"text","A"],
                    ["adr",{},"text",["","","1 Main St","Madrid","","28001","SPAIN"]]]])",
                             "A",
                             std::nullopt,
                             "SPAIN",
                             {},
                             {}},
                    CardCase{
                        "CcParameterWhereTheComponentIsEmpty",
                        R"(["vcard",[["adr",{"cc":"ZA","label":"114 West St\nJohannesburg 2196"},
                    "text",["","","","","","",""]]]])",
                        std::nullopt,
                        std::nullopt,
                        "ZA",
                        {},
                        {}},
                    CardCase{"LabelsLastLineIsACityNotACountry",
                             R"(["vcard",[["adr",{"label":"114 West St\nJohannesburg 2196"},"text",
                    ["114 West St","Johannesburg 2196","","","","",""]]]])",
                             std::nullopt,
                             std::nullopt,
                             std::nullopt,
                             {},
                             {}},
                    CardCase{"LabelsLastLineNamesACountry",
                             R"(["vcard",[["adr",{"label":"1 Rue X\nParis\nFrance"},"text",""]]])",
                             std::nullopt,
                             std::nullopt,
                             "France",
                             {},
                             {}},
                    CardCase{"LabelOfOneLineIsNoCountry",
                             R"(["vcard",[["adr",{"label":"France"},"text",""]]])",
                             std::nullopt,
                             std::nullopt,
                             std::nullopt,
                             {},
                             {}},
                    CardCase{"FaxByATypeKeyInAnyCase",
                             R"(["vcard",[["tel",{"Type":["fax"]},"uri","fax:+51.17057182"],
                    ["tel",{"type":["voice"]},"uri","tel:+1.555;ext=12"],
                    ["TEL",{"TYPE":"FAX"},"uri","tel:+1.999"]]])",
                             std::nullopt, std::nullopt, std::nullopt, Texts{"+1.555 ext. 12"},
                             Texts{"+51.17057182", "+1.999"}},
                    CardCase{"FirstNonEmptyNameAndOrganization",
                             R"(["vcard",[["fn",{},"text",""],["FN",{},"text","Second"],
                    ["org",{},"text",["Org","Unit"]],["fn",{},"text","Third"]]])",
                             "Second",
                             "Org, Unit",
                             std::nullopt,
                             {},
                             {}},
                    CardCase{"NoCardShapeNoFacts",
                             R"({"fn":"A"})",
                             std::nullopt,
                             std::nullopt,
                             std::nullopt,
                             {},
                             {}},
                    CardCase{"PropertiesOfAnotherShapeAreSkipped",
                             R"(["vcard",[["fn"],["fn","x","text","A"],7,["fn",{},"text","B"]]])",
                             "B",
                             std::nullopt,
                             std::nullopt,
                             {},
                             {}}),
    CaseName());

// ---- Which entity takes which share of the key facts ----

struct KeyEntitiesCase {
    const char* name;
    const char* object;
    // An index into "entities", counting items that are no object, so that it still fits the array
    // as it was sent.
    std::optional<std::size_t> registrar;
    // The registrars that were passed over for the acting one, such as item 0 when it is inactive
    // and item 2 is not.
    std::vector<std::size_t> otherRegistrars;
    std::optional<std::size_t> holder;
    // A path and not an index, because the abuse contact may sit inside another entity.
    const char* abusePath;  // empty: none
    // Set when the abuse contact stands beside a registrar that has none inside it. It is then the
    // same entity that abusePath names.
    std::optional<std::size_t> registrarAbuse;
};

class KeyShares : public testing::TestWithParam<KeyEntitiesCase> {};

// The third argument is the text that paths start with: item 1 of the list becomes "entities[1]",
// and item 1 nested in that becomes "entities[1].entities[1]".
TEST_P(KeyShares, ChosenFromTheEntities) {
    const RdapJson object = Parsed(GetParam().object);
    const KeyEntities key = rdaprender::ReadKeyEntities(object, object.at("entities"), "entities");
    EXPECT_EQ(key.registrar, GetParam().registrar);
    EXPECT_EQ(key.otherRegistrars, GetParam().otherRegistrars);
    EXPECT_EQ(key.holder, GetParam().holder);
    EXPECT_EQ(key.abusePath, GetParam().abusePath);
    // The pointer and the path must agree: both name a contact, or the pointer is null and the
    // path is empty.
    EXPECT_EQ(key.abuse != nullptr, std::string(GetParam().abusePath) != "");
    EXPECT_EQ(key.registrarAbuse, GetParam().registrarAbuse);
}

// Position does not settle the choice. Item 2 is the acting registrar although item 0 is one too,
// because item 0 is inactive. Among four registrants the one whose card says "org" holds, ahead of
// a person and two -MNT handles, and a -MNT handle alone leaves no holder. An abuse contact of the
// object itself wins over a nested one that comes earlier. When the registrar has its own abuse
// contact inside, the one beside it is still the object's abuse contact but no longer the
// registrar's.
INSTANTIATE_TEST_SUITE_P(
    RdapModel, KeyShares,
    testing::Values(KeyEntitiesCase{"ActiveRegistrarBeforeAnInactiveFirst",
                                    R"({"entities":[{"roles":["registrar"],"status":["inactive"]},
                           {"roles":["technical"]},{"roles":["Registrar"]}]})",
                                    2,
                                    {0},
                                    std::nullopt,
                                    "",
                                    std::nullopt},
                    KeyEntitiesCase{"OrganizationHoldsNotTheMaintainers",
                                    R"({"entities":[{"handle":"A-MNT","roles":["registrant"]},
                           {"handle":"P1","roles":["registrant"],
                            "vcardArray":["vcard",[["kind",{},"text","individual"]]]},
                           {"handle":"ORG-1","roles":["registrant"],
                            "vcardArray":["vcard",[["kind",{},"text","org"]]]},
                           {"handle":"B-MNT","roles":["registrant"]}]})",
                                    std::nullopt,
                                    {},
                                    2,
                                    "",
                                    std::nullopt},
                    KeyEntitiesCase{"MaintainersAloneHoldNothing",
                                    R"({"entities":[{"handle":"A-MNT","roles":["registrant"]}]})",
                                    std::nullopt,
                                    {},
                                    std::nullopt,
                                    "",
                                    std::nullopt},
                    KeyEntitiesCase{"OwnAbuseBeforeOneNestedInAContact",
                                    R"({"entities":[{"roles":["registrant"],
                            "entities":[{"roles":["abuse"]}]},{"roles":["abuse"]}]})",
                                    std::nullopt,
                                    {},
                                    0,
                                    "entities[1]",
                                    std::nullopt},
                    KeyEntitiesCase{"AbuseNestedInAContact",
                                    R"({"entities":[{"roles":["technical"]},{"roles":["registrant"],
                            "entities":[{"roles":["tech"]},{"roles":["abuse"]}]}]})",
                                    std::nullopt,
                                    {},
                                    1,
                                    "entities[1].entities[1]",
                                    std::nullopt},
                    KeyEntitiesCase{"AbuseBesideTheRegistrarIsItsOwn",
                                    R"({"entities":[{"roles":["abuse"]},{"roles":["registrar"]}]})",
                                    1,
                                    {},
                                    std::nullopt,
                                    "entities[0]",
                                    0},
                    KeyEntitiesCase{"AbuseInsideTheRegistrarWins",
                                    R"({"entities":[{"roles":["abuse"]},
                           {"roles":["registrar"],"entities":[{"roles":["abuse"]}]}]})",
                                    1,
                                    {},
                                    std::nullopt,
                                    "entities[0]",
                                    std::nullopt},
                    KeyEntitiesCase{"NoRegistrarNoRegistrarAbuse",
                                    R"({"entities":[{"roles":["abuse"]}]})",
                                    std::nullopt,
                                    {},
                                    std::nullopt,
                                    "entities[0]",
                                    std::nullopt},
                    KeyEntitiesCase{"ItemsThatAreNoObjectTakeNoShare",
                                    R"({"entities":["registrar",{"roles":["registrar"]},null]})",
                                    1,
                                    {},
                                    std::nullopt,
                                    "",
                                    std::nullopt}),
    CaseName());

// ---- The rest of an object ----

TEST(RdapModel, EntitysOwnResourcesAsShortRecords) {
    // The string among the networks is skipped, which leaves one record. AS numbers are read from
    // a JSON number or from a string of digits: 64496 and "64500" become "AS64496" and "AS64500".
    const rdaprender::ObjectFacts facts = rdaprender::ReadObject(Parsed(R"({
        "networks":[{"handle":"NET-1","startAddress":"192.0.2.0","endAddress":"192.0.2.255",
                     "name":"EXAMPLE-NET"},"not a network"],
        "autnums":[{"handle":"AS64496","startAutnum":64496,"endAutnum":64511},
                   {"startAutnum":"64500"}]})"));
    // ASSERT stops the test here when the count is wrong, before the lines below index into the
    // list.
    ASSERT_EQ(facts.networks.size(), 1u);
    EXPECT_EQ(facts.networks[0].handle, "NET-1");
    EXPECT_EQ(facts.networks[0].first, "192.0.2.0");
    EXPECT_EQ(facts.networks[0].last, "192.0.2.255");
    EXPECT_EQ(facts.networks[0].name, "EXAMPLE-NET");
    ASSERT_EQ(facts.autnums.size(), 2u);
    EXPECT_EQ(facts.autnums[0].first, "AS64496");
    EXPECT_EQ(facts.autnums[0].last, "AS64511");
    // A name that was not sent stays without a value, and so does the missing end of the second
    // range below.
    EXPECT_EQ(facts.autnums[0].name, std::nullopt);
    EXPECT_EQ(facts.autnums[1].first, "AS64500");
    EXPECT_EQ(facts.autnums[1].last, std::nullopt);
}

TEST(RdapModel, NameServersDatesRemarksAndLinks) {
    // The reply mixes good values with ones to drop: a status that is a number, an event with no
    // date, a link with no "href". Its "Status" key is capitalized and must be found all the same.
    const rdaprender::ObjectFacts facts = rdaprender::ReadObject(Parsed(R"({
        "objectClassName":"domain","ldhName":"a.example","Status":["active",3],
        "nameservers":[{"ldhName":"ns1.a.example",
                        "ipAddresses":{"v6":["2001:db8::1"],"v4":["192.0.2.1","192.0.2.2"]}},
                       {"ldhName":"ns2.a.example"}],
        "events":[{"eventAction":"registration","eventDate":"2008-08-18T13:19:55"},
                  {"eventAction":"expiration","eventDate":"2030-01-01T00:00:00Z",
                   "eventActor":"x"},
                  {"eventAction":"no date"}],
        "remarks":[{"description":["one","two\nthree"],"links":[{"rel":"about"}]}],
        "notices":{"title":"Terms","links":[{"href":"https://a.example/t","rel":"terms"}]},
        "links":[{"href":"https://a.example/self","rel":"self","value":"v"}]})"));
    EXPECT_EQ(facts.ldhName, "a.example");
    EXPECT_EQ(facts.statuses, Texts{"active"});
    ASSERT_EQ(facts.nameServers.size(), 2u);
    // The fixture sends v6 before v4. Each family goes to its own list, and the order within a
    // list is kept.
    EXPECT_EQ(facts.nameServers[0].v4, (Texts{"192.0.2.1", "192.0.2.2"}));
    EXPECT_EQ(facts.nameServers[0].v6, Texts{"2001:db8::1"});
    EXPECT_TRUE(facts.nameServers[1].v4.empty());
    // The third event has an action but no date, so it leaves no record.
    ASSERT_EQ(facts.events.size(), 2u);
    // "2008-08-18T13:19:55" says nothing about its zone. The date is kept as sent and the flag
    // records the gap; no zone is added to the text.
    EXPECT_FALSE(facts.events[0].hasZone);
    EXPECT_EQ(facts.events[0].date, "2008-08-18T13:19:55");
    EXPECT_TRUE(facts.events[1].hasZone);
    EXPECT_EQ(facts.events[1].actor, "x");
    ASSERT_EQ(facts.remarks.size(), 1u);
    EXPECT_EQ(facts.remarks[0].title, std::nullopt);
    // A line break inside one description item stays there. The item is not split, so the list has
    // two entries and not three.
    EXPECT_EQ(facts.remarks[0].description, (Texts{"one", "two\nthree"}));
    EXPECT_TRUE(facts.remarks[0].links.empty());  // a link without a target
    // One notice sent as an object reads as the one it is.
    ASSERT_EQ(facts.notices.size(), 1u);
    EXPECT_EQ(facts.notices[0].title, "Terms");
    ASSERT_EQ(facts.notices[0].links.size(), 1u);
    EXPECT_EQ(facts.notices[0].links[0].rel, "terms");
    ASSERT_EQ(facts.links.size(), 1u);
    EXPECT_EQ(facts.links[0].value, "v");
}

// ---- The real replies that once read wrong ----

TEST(RdapModelReal, RipeHolderIsTheOrganizationNotAMaintainer) {
    const rdaprender::ObjectFacts facts =
        rdaprender::ReadObject(Parsed(ReadRdapSample("ripe-autnum-205697.json")));
    // The holder is optional, so this must pass before the next line dereferences it. The index it
    // holds refers to facts.entities.
    ASSERT_TRUE(facts.keyEntities.holder.has_value());
    const rdaprender::EntityFacts& holder = facts.entities.at(*facts.keyEntities.holder);
    EXPECT_EQ(holder.handle, "ORG-IYCS4-RIPE");
    EXPECT_FALSE(holder.maintainer);
    // The country as the card spells it, not turned into a code.
    EXPECT_EQ(holder.card.country, "SPAIN");
    // A maintainer comes first in this reply, so a reader that took the first entity as the holder
    // would fail here.
    EXPECT_TRUE(facts.entities.at(0).maintainer);
    // The abuse contact is one of the object's own entities, since its path has a single step.
    EXPECT_EQ(facts.keyEntities.abusePath, "entities[5]");
}

TEST(RdapModelReal, AfrinicHolderHasNoCountryFromItsCity) {
    const rdaprender::ObjectFacts facts =
        rdaprender::ReadObject(Parsed(ReadRdapSample("afrinic-autnum-37271.json")));
    ASSERT_TRUE(facts.keyEntities.holder.has_value());
    const rdaprender::EntityFacts& holder = facts.entities.at(*facts.keyEntities.holder);
    EXPECT_EQ(holder.card.kind, "org");
    // The card must give no country at all. A city on the last line of an address label must not
    // be taken for one, as in the label row of the card cases.
    EXPECT_EQ(holder.card.country, std::nullopt);
    // Both numbers are kept, in this order, as separate entries.
    EXPECT_EQ(holder.card.phones, (Texts{"+27-21-200-9000", "+27-21-200-9009"}));
}

TEST(RdapModelReal, NamecheapAbuseBesideTheRegistrarAndFaxesAsFaxes) {
    const rdaprender::ObjectFacts facts =
        rdaprender::ReadObject(Parsed(ReadRdapSample("namecheap-domain-bitcoin.org.json")));
    // Comparing the optional with a plain index also fails when it is empty, so no separate check
    // is needed.
    EXPECT_EQ(facts.keyEntities.registrar, 1u);
    // The abuse contact comes before the registrar in the list, so the two must be matched
    // whatever their order.
    EXPECT_EQ(facts.keyEntities.registrarAbuse, 0u);
    ASSERT_TRUE(facts.keyEntities.holder.has_value());
    const rdaprender::EntityFacts& holder = facts.entities.at(*facts.keyEntities.holder);
    // The role keeps the capital it was sent with, yet the entity is still chosen as holder, so
    // roles are matched without regard to case.
    EXPECT_EQ(holder.roles, Texts{"Registrant"});
    EXPECT_EQ(holder.card.organization, "WhoisGuard, Inc.");
    EXPECT_EQ(holder.card.phones, Texts{"+507.8365503"});
    // The number must be among the faxes and not the phones. The comparison above, with a single
    // phone, would fail if it were listed there as well.
    EXPECT_EQ(holder.card.faxes, Texts{"+51.17057182"});
}

TEST(RdapModelReal, ArinEntitysOwnNetworksAndAutnums) {
    const rdaprender::ObjectFacts facts =
        rdaprender::ReadObject(Parsed(ReadRdapSample("arin-entity-GOVI.json")));
    // These are the entity's own networks, read into short records as in the fixture test above;
    // the count is checked before the second is read.
    ASSERT_EQ(facts.networks.size(), 2u);
    EXPECT_EQ(facts.networks[1].handle, "NET-208-90-68-0-1");
    EXPECT_EQ(facts.networks[1].first, "208.90.68.0");
    EXPECT_EQ(facts.networks[1].last, "208.90.71.255");
    ASSERT_EQ(facts.autnums.size(), 1u);
    EXPECT_EQ(facts.autnums[0].handle, "AS393996");
    // Equal to the handle here, but a separate field: in the fixture above, a record with no
    // handle still gets its first number from "startAutnum".
    EXPECT_EQ(facts.autnums[0].first, "AS393996");
    EXPECT_EQ(facts.autnums[0].name, "GOVI-WNDS");
}

}  // namespace
