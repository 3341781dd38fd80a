// The renderer's parts, each on its own: the kinds table, the line layout
// and its caps, the words (EPP's names, country names), reading a query into
// an RDAP target and the lookup's choice of path for it, and the stop signal
// between the members of a reply.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "RdapSamples.h"
#include "whois/LookupPlan.h"
#include "whois/QueryType.h"
#include "whois/rdap/CountryNames.h"
#include "whois/rdap/RdapDomainFacts.h"
#include "whois/rdap/RdapKinds.h"
#include "whois/rdap/RdapLabels.h"
#include "whois/rdap/RdapLines.h"
#include "whois/rdap/RdapQuery.h"
#include "whois/rdap/RdapReply.h"
#include "whois/rdap/RdapScope.h"

namespace {

using Lines = std::vector<std::string>;

// ---- The kinds table ----

struct KindCase {
    // gtest takes the test names from the CaseName generator passed to each
    // INSTANTIATE_TEST_SUITE_P. It needs them unique within a suite and made of letters, digits
    // and underscores, so new rows must keep to that form.
    const char* name;
    const char* json;
    RdapKind kind;
    // Empty for RdapKind::Other: a reply without a known class has no noun of its own.
    const char* noun;
    StatusSource statuses;
    std::vector<KeyFact> keyEntities;  // the row's key facts that are entities, in order
};

class Kinds : public testing::TestWithParam<KindCase> {};

// Looks a row up by the reply's objectClassName, then again by the kind found, and expects both
// lookups to land on the same row. The parsed reply is a temporary that is gone after the first
// line, so the row must not depend on it.
TEST_P(Kinds, RowByClassName) {
    const KindRow& row = KindRowOf(RdapJson::parse(GetParam().json));
    EXPECT_EQ(row.kind, GetParam().kind);
    EXPECT_EQ(row.noun, GetParam().noun);
    EXPECT_EQ(row.statuses, GetParam().statuses);
    std::vector<KeyFact> keyEntities;
    // Keeps only the four key facts that name an entity. The others in the row are left out here,
    // so a change to them does not fail this test, while a change in the order of these four does,
    // because vectors compare element by element.
    for (const KeyFact fact : row.keyFacts) {
        if (fact == KeyFact::ResourceHolder || fact == KeyFact::AbuseContact ||
            fact == KeyFact::Registrar || fact == KeyFact::Holder) {
            keyEntities.push_back(fact);
        }
    }
    EXPECT_EQ(keyEntities, GetParam().keyEntities);
    // Compares addresses, not contents: both overloads must return a reference into one table.
    // Returning an equal copy from either would fail here.
    EXPECT_EQ(&KindRowOf(row.kind), &row);
}

// The class name is matched without regard to case, so "IP Network" finds the same row as "ip
// network". An unknown class, no class at all and a class that is not a string all end in the
// Other row, which still has the registrar as a key fact, whereas the Entity row has no key
// entity.
INSTANTIATE_TEST_SUITE_P(RdapParts, Kinds,
                         testing::Values(KindCase{"Domain",
                                                  R"({"objectClassName":"domain"})",
                                                  RdapKind::Domain,
                                                  "Domain",
                                                  StatusSource::Epp,
                                                  {KeyFact::Registrar, KeyFact::Holder}},
                                         KindCase{"NameServer",
                                                  R"({"objectClassName":"nameserver"})",
                                                  RdapKind::NameServer,
                                                  "Name Server",
                                                  StatusSource::Epp,
                                                  {KeyFact::Registrar}},
                                         KindCase{"Network",
                                                  R"({"objectClassName":"ip network"})",
                                                  RdapKind::Network,
                                                  "Network",
                                                  StatusSource::OfNumbers,
                                                  {KeyFact::ResourceHolder, KeyFact::AbuseContact}},
                                         KindCase{"Autnum",
                                                  R"({"objectClassName":"autnum"})",
                                                  RdapKind::Autnum,
                                                  "Autnum",
                                                  StatusSource::OfNumbers,
                                                  {KeyFact::ResourceHolder, KeyFact::AbuseContact}},
                                         KindCase{"Entity",
                                                  R"({"objectClassName":"entity"})",
                                                  RdapKind::Entity,
                                                  "Entity",
                                                  StatusSource::OfTheReply,
                                                  {}},
                                         KindCase{"ClassInOtherCase",
                                                  R"({"objectClassName":"IP Network"})",
                                                  RdapKind::Network,
                                                  "Network",
                                                  StatusSource::OfNumbers,
                                                  {KeyFact::ResourceHolder, KeyFact::AbuseContact}},
                                         KindCase{"UnknownClass",
                                                  R"({"objectClassName":"fred_nsset"})",
                                                  RdapKind::Other,
                                                  "",
                                                  StatusSource::OfTheReply,
                                                  {KeyFact::Registrar}},
                                         KindCase{"NoClass",
                                                  R"({"handle":"x"})",
                                                  RdapKind::Other,
                                                  "",
                                                  StatusSource::OfTheReply,
                                                  {KeyFact::Registrar}},
                                         KindCase{"ClassNotAString",
                                                  R"({"objectClassName":1})",
                                                  RdapKind::Other,
                                                  "",
                                                  StatusSource::OfTheReply,
                                                  {KeyFact::Registrar}}),
                         CaseName());

// ---- The scopes: nouns of objects and entities ----

enum class Outer { Reply, Registrar, NameServerInADomain };

// One entity read inside one outer scope. The outer scope decides the prefix of the noun, and the
// entity's roles and handle decide the rest: "abuse" under the registrar gives "Registrar Abuse
// Contact".
struct ScopeCase {
    const char* name;
    const char* entity;
    Outer outer;
    // Set when the entity has the registrar role but is to be shown as another registrar than the
    // acting one. The same JSON then yields "Other Registrar" with the plain Contact card role.
    bool otherRegistrar;
    const char* noun;
    // The prefix for contacts nested inside this entity. It equals the noun in these rows but for
    // an entity without roles directly in the reply, where it is empty: that entity is a
    // "Contact", and what is nested in it gets no prefix.
    const char* contactsNoun;
    CardRole role;
};

class EntityScopes : public testing::TestWithParam<ScopeCase> {};

TEST_P(EntityScopes, NounAndRoleFromTheRoles) {
    using namespace rdaprender;
    // Outer::Reply has no branch below, since a default Scope stands for the top of the reply and
    // adds no prefix to the nouns.
    Scope outer;
    if (GetParam().outer == Outer::Registrar) {
        outer = KeyEntityScope("Registrar", "entities[0]", CardRole::Registrar);
    } else if (GetParam().outer == Outer::NameServerInADomain) {
        outer = ObjectScope(RdapKind::NameServer, "nameservers[0]");
        // Nested entities take their prefix from contactsNoun, so it is set by hand here to the
        // name server's own noun. With it a registrar inside the name server becomes "Name Server
        // Registrar" and cannot be mistaken for the domain's registrar.
        outer.contactsNoun = outer.noun;
    }
    const Scope scope = EntityScope(RdapJson::parse(GetParam().entity), outer, "entities[1]",
                                    GetParam().otherRegistrar ? kOtherRegistrar : kNoShare);
    EXPECT_EQ(scope.noun, GetParam().noun);
    EXPECT_EQ(scope.contactsNoun, GetParam().contactsNoun);
    EXPECT_EQ(scope.role, GetParam().role);
    EXPECT_EQ(scope.kind, RdapKind::Entity);
    // The path is the one handed in, taken as it stands. It is not joined to the outer scope's
    // path, such as "entities[0]", so the caller has to pass the path it wants to see.
    EXPECT_EQ(scope.path, "entities[1]");
}

// Only an entity whose sole role is registrar, directly in the reply and not marked as another
// one, gets CardRole::Registrar; a second role or a name server around it makes it a Contact.
// Roles join with a slash in the order first met, and repeats in other case and values that are
// not strings are dropped: technical, administrative, TECHNICAL, 1 gives "Tech/Admin". A
// registrant whose handle ends in -MNT is a Maintainer, while handle H1 with the same role stays a
// Registrant.
INSTANTIATE_TEST_SUITE_P(
    RdapParts, EntityScopes,
    testing::Values(
        ScopeCase{"RegistrarOfTheReply", R"({"roles":["registrar"]})", Outer::Reply, false,
                  "Registrar", "Registrar", CardRole::Registrar},
        ScopeCase{"RegistrarNotActing", R"({"roles":["registrar"]})", Outer::Reply, true,
                  "Other Registrar", "Other Registrar", CardRole::Contact},
        ScopeCase{"RegistrarOfANameServer", R"({"roles":["registrar"]})",
                  Outer::NameServerInADomain, false, "Name Server Registrar",
                  "Name Server Registrar", CardRole::Contact},
        ScopeCase{"RegistrarAmongRoles", R"({"roles":["registrar","technical"]})", Outer::Reply,
                  false, "Registrar/Tech", "Registrar/Tech", CardRole::Contact},
        ScopeCase{"RolesSaidOnce", R"({"roles":["technical","administrative","TECHNICAL",1]})",
                  Outer::Reply, false, "Tech/Admin", "Tech/Admin", CardRole::Contact},
        ScopeCase{"AbuseContactOfTheRegistrar", R"({"roles":["abuse"]})", Outer::Registrar, false,
                  "Registrar Abuse Contact", "Registrar Abuse Contact", CardRole::Contact},
        ScopeCase{"NoRolesInTheReply", R"({"handle":"X"})", Outer::Reply, false, "Contact", "",
                  CardRole::Contact},
        ScopeCase{"NoRolesUnderTheRegistrar", R"({"handle":"X"})", Outer::Registrar, false,
                  "Registrar Contact", "Registrar Contact", CardRole::Contact},
        ScopeCase{"MaintainerWithTheRegistrantRole",
                  R"({"handle":"ALOJALIA-MNT","roles":["registrant"]})", Outer::Reply, false,
                  "Maintainer", "Maintainer", CardRole::Maintainer},
        ScopeCase{"RegistrantNoMaintainer", R"({"handle":"H1","roles":["registrant"]})",
                  Outer::Reply, false, "Registrant", "Registrant", CardRole::Contact},
        ScopeCase{"MaintainerOfTheRegistrar", R"({"handle":"A-MNT","roles":["registrant"]})",
                  Outer::Registrar, false, "Registrar Maintainer", "Registrar Maintainer",
                  CardRole::Maintainer}),
    CaseName());

// ---- The line layout ----

TEST(RdapLinesLayout, BlocksAreSeparatedByOneBlankLine) {
    RdapLines out(100);
    out.BeginBlock();  // nothing before it: no blank line
    out.Field("A", "1");
    out.Field("B", "");  // an empty value is no line
    out.EndBlock();
    out.BeginBlock();
    out.Line("C");
    // The closing line brings its own blank line, even though the second block was never ended.
    out.Closing("Z");
    // Finish is called on an rvalue and gives the lines away, so the object must not be used after
    // it, here and in the tests below.
    EXPECT_EQ(std::move(out).Finish(), (Lines{"A: 1", "", "C", "", "Z"}));
}

// The cap covers the whole line: label, separator, the part of the value that is kept, and the
// mark. The mark therefore has to replace text within kMaxRdapLineBytes and not be added after it.
TEST(RdapLinesLayout, LongLineIsCutAndSaysSo) {
    RdapLines out(100);
    out.Field("Label", std::string(10000, 'x'));
    const Lines lines = std::move(out).Finish();
    // An ASSERT and not an EXPECT, because the checks below index lines[0], which would be
    // undefined on an empty vector.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), kMaxRdapLineBytes);
    EXPECT_TRUE(lines[0].starts_with("Label: xxx"));
    EXPECT_TRUE(lines[0].ends_with(kCutLineMark));
}

// The bytes of all lines stay within the budget; what does not fit is
// counted in the closing line.
TEST(RdapLinesLayout, TotalBytesAreCapped) {
    // The first argument caps the count of lines, the second the bytes. A limit of 1000 lines is
    // out of reach for 50, so only the bytes can stop the output.
    RdapLines out(1000, 100);
    for (int i = 0; i < 50; ++i) {
        out.Line("0123456789");  // 11 bytes with its line end
    }
    const Lines lines = std::move(out).Finish();
    // Nine lines take 99 of the 100 bytes and a tenth would make 110. So nine are shown, the other
    // 41 are counted, and the closing line is the tenth entry. That closing line is added although
    // the budget has no room left for it.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines.back(), "[41 more lines not shown]");
}

TEST(RdapLinesLayout, LineCountIsCapped) {
    RdapLines out(3);
    for (int i = 0; i < 5; ++i) {
        out.Line("x");
    }
    // A member written through Other counts against the same cap as plain lines. Two of the five
    // "x" lines and this one are dropped, which makes the 3 in the closing line, itself not
    // counted in the cap.
    out.Other("y", RdapJson(1));
    EXPECT_EQ(std::move(out).Finish(), (Lines{"x", "x", "x", "[3 more lines not shown]"}));
}

TEST(RdapLinesLayout, BudgetGrowsWithTheBody) {
    EXPECT_EQ(RdapLineBudget(0), kRdapLineBaseBytes);
    EXPECT_EQ(RdapLineBudget(1000), kRdapLineBaseBytes + 1000 * kRdapLineBytesPerBodyByte);
    // The budget is a product of the body's size, and unsigned arithmetic wraps silently. For
    // SIZE_MAX a wrapped product could come out smaller than the budget of a far shorter body, so
    // the result must stay above that of the largest allowed body.
    EXPECT_GT(RdapLineBudget(SIZE_MAX), RdapLineBudget(kMaxRdapBodyBytes));
}

// ---- The words ----

// RFC 8056 section 2: every RDAP status with its EPP name, once.
struct EppCase {
    const char* rdap;
    const char* epp;
};

TEST(RdapWords, EveryEppStatusByItsRdapName) {
    // Most names are the RDAP words joined in camel case, but "associated" is "linked" and
    // "active" is "ok", so joining the words by rule would not be enough.
    const std::vector<EppCase> rows{
        {"add period", "addPeriod"},
        {"auto renew period", "autoRenewPeriod"},
        {"client delete prohibited", "clientDeleteProhibited"},
        {"client hold", "clientHold"},
        {"client renew prohibited", "clientRenewProhibited"},
        {"client transfer prohibited", "clientTransferProhibited"},
        {"client update prohibited", "clientUpdateProhibited"},
        {"inactive", "inactive"},
        {"associated", "linked"},
        {"active", "ok"},
        {"pending create", "pendingCreate"},
        {"pending delete", "pendingDelete"},
        {"pending renew", "pendingRenew"},
        {"pending restore", "pendingRestore"},
        {"pending transfer", "pendingTransfer"},
        {"pending update", "pendingUpdate"},
        {"redemption period", "redemptionPeriod"},
        {"renew period", "renewPeriod"},
        {"server delete prohibited", "serverDeleteProhibited"},
        {"server renew prohibited", "serverRenewProhibited"},
        {"server transfer prohibited", "serverTransferProhibited"},
        {"server update prohibited", "serverUpdateProhibited"},
        {"server hold", "serverHold"},
        {"transfer period", "transferPeriod"},
    };
    for (const EppCase& row : rows) {
        SCOPED_TRACE(row.rdap);
        EXPECT_EQ(EppStatus(row.rdap), std::optional<std::string_view>(row.epp));
    }
    // The lookup ignores case. A status without an EPP name, such as "validated", gives nullopt
    // and not an empty string, so a caller can tell it apart and choose what to show.
    EXPECT_EQ(EppStatus("Client Hold"), std::optional<std::string_view>("clientHold"));
    EXPECT_EQ(EppStatus("validated"), std::nullopt);
    EXPECT_EQ(EppStatus("clientHold"), std::nullopt);  // the EPP name is no RDAP status
}

struct CountryCase {
    const char* name;
    const char* text;
    bool country;
};

class Countries : public testing::TestWithParam<CountryCase> {};

// The whole text must be a country, apart from blanks around it. Text that merely looks like an
// address line is refused, and so is a pair of letters that is no assigned code, such as ZZ.
TEST_P(Countries, NameOrCodeOnly) {
    EXPECT_EQ(IsCountryNameOrCode(GetParam().text), GetParam().country);
}

INSTANTIATE_TEST_SUITE_P(
    RdapParts, Countries,
    testing::Values(CountryCase{"Alpha2", "ZA", true}, CountryCase{"Alpha3", "ZAF", true},
                    CountryCase{"NameAnyCase", "SPAIN", true},
                    CountryCase{"CommonName", "United States", true},
                    CountryCase{"OfficialName", "United States of America", true},
                    CountryCase{"BlanksAround", " Canada ", true},
                    CountryCase{"CityWithPostalCode", "Johannesburg 2196", false},
                    CountryCase{"Street", "114 West St", false},
                    CountryCase{"PostalCode", "37004", false}, CountryCase{"NotACode", "ZZ", false},
                    CountryCase{"Empty", "", false}),
    CaseName());

// ---- Queries as RDAP targets ----

struct AsCase {
    const char* name;
    const char* query;
    // Empty when the text must not be read as an AS number.
    std::optional<std::uint32_t> number;
};

class AsNumbers : public testing::TestWithParam<AsCase> {};

TEST_P(AsNumbers, ReadInBothForms) {
    const RdapShape shape = ReadAsNumber(GetParam().query);
    // Checked first and fatally: when both sides agree that there is a number, the dereference of
    // the expected one inside the branch is valid. For a row without a number the test ends after
    // this line.
    ASSERT_EQ(shape.target.has_value(), GetParam().number.has_value());
    if (shape.target) {
        EXPECT_EQ(std::get<std::uint32_t>(shape.target->key), *GetParam().number);
        // The segment is the plain decimal number even when the query was dotted: AS1.10 has to
        // give "65546", not "1.10".
        EXPECT_EQ(shape.target->segment, std::to_string(*GetParam().number));
    }
}

// The largest dotted form is 65535 * 65536 + 65535 = 4294967295, exactly the top of uint32_t. Each
// half must fit 16 bits by itself: if AS1.65536 were let through it would come to 131072, the
// number that AS2.0 already stands for.
INSTANTIATE_TEST_SUITE_P(RdapParts, AsNumbers,
                         testing::Values(AsCase{"Plain", "AS15169", 15169u},
                                         // RFC 5396: the high half times 65536, plus the low half.
                                         AsCase{"DottedWithHighHalf", "AS1.10", 65546u},
                                         AsCase{"DottedZeroHigh", "as0.65535", 65535u},
                                         AsCase{"DottedLargest", "AS65535.65535", 4294967295u},
                                         AsCase{"DottedLowHalfTooBig", "AS1.65536", std::nullopt}),
                         CaseName());

// A Domain query that is an address, a prefix or an AS number goes to the
// path RDAP keeps it under, blanks of a paste around it or not.
struct PathCase {
    const char* name;
    const char* query;
    std::string path;     // "" when RDAP is not asked
    std::string segment;  // the target's
};

class DomainQueryPath : public testing::TestWithParam<PathCase> {};

TEST_P(DomainQueryPath, FollowsTheQuerysShape) {
    const RdapDecision decision = PlanRdap(QueryType::Domain, GetParam().query);
    // Fatal, since the lines below dereference the step. The reason the plan gives for not asking
    // is printed on failure.
    ASSERT_TRUE(decision.step.has_value()) << decision.notAsked;
    EXPECT_EQ(decision.step->path, GetParam().path);
    EXPECT_EQ(decision.step->target.segment, GetParam().segment);
}

// The query type is Domain in every row, so the path comes from the text alone. The segment is the
// cleaned form: blanks and tabs around it are gone and an AS number has lost its prefix, while a
// network prefix keeps its slash and length.
INSTANTIATE_TEST_SUITE_P(
    RdapParts, DomainQueryPath,
    testing::Values(PathCase{"Address", "8.8.8.9", "ip/", "8.8.8.9"},
                    PathCase{"AddressPastedWithBlanks", "  8.8.8.9 \t", "ip/", "8.8.8.9"},
                    PathCase{"Ipv6Address", "2001:db8::1", "ip/", "2001:db8::1"},
                    PathCase{"Prefix", "192.0.2.0/24", "ip/", "192.0.2.0/24"},
                    PathCase{"AsNumber", " AS15169 ", "autnum/", "15169"},
                    PathCase{"NameStaysADomain", "example.com", "domain/", "example.com"},
                    PathCase{"NameEndingInDigitsStaysADomain", "host9.example", "domain/",
                             "host9.example"}),
    CaseName());

// ---- The stop signal ----

// Stop between two members ends the render with none of its lines.
TEST(RdapStop, StoppedRenderShowsNoLines) {
    const std::string body =
        R"({"objectClassName":"domain","ldhName":"a.example","status":["active"],)"
        R"("entities":[{"roles":["registrar"],"vcardArray":["vcard",[["fn",{},"text","R"]]]}]})";
    int asked = 0;
    // The first two questions are answered no and the third yes, so the render is already under
    // way when it stops. A stop on the first question would not show that lines gathered before it
    // are thrown away.
    const RdapRendering stopped =
        RenderRdapReplyUnlessStopped(body, [&asked] { return ++asked > 2; });
    EXPECT_EQ(stopped.end, RdapRenderEnd::Stopped);
    EXPECT_TRUE(stopped.reply.lines.empty());
    EXPECT_FALSE(stopped.reply.registrarUrl.has_value());

    // A signal that never stops must change nothing: the lines are the same as those of
    // RenderRdapReply for the same body.
    const RdapRendering whole = RenderRdapReplyUnlessStopped(body, [] { return false; });
    EXPECT_EQ(whole.end, RdapRenderEnd::Shown);
    EXPECT_EQ(whole.reply.lines, RenderRdapReply(body)->lines);
}

// Between entities too: a reply of many entities asks once for each.
TEST(RdapStop, AskedBetweenEntities) {
    std::string entities;
    for (int i = 0; i < 1000; ++i) {
        // The comma goes before each entity but the first, as a trailing one would make the JSON
        // invalid. The entities read {"handle":"H0"}, {"handle":"H1"} and so on up to H999.
        entities += (i ? "," : "") + std::string(R"({"handle":"H)") + std::to_string(i) + "\"}";
    }
    int asked = 0;
    // The counter is raised before it is compared, so it starts at 1 and the answer is always no.
    // The callback only counts, and the render runs to its end.
    const RdapRendering rendering = RenderRdapReplyUnlessStopped(
        R"({"entities":[)" + entities + "]}", [&asked] { return ++asked == 0; });
    EXPECT_EQ(rendering.end, RdapRenderEnd::Shown);
    // A lower bound, because the render may also ask at other points, such as between the members
    // of the reply.
    EXPECT_GE(asked, 1000);
}

// The body is valid JSON but not an object. The signal says stop from the start, yet the result
// must be NotRdap, so that a body of the wrong shape is not reported as a stopped render.
TEST(RdapStop, NotRdapStaysNotRdap) {
    EXPECT_EQ(RenderRdapReplyUnlessStopped("[1]", [] { return true; }).end, RdapRenderEnd::NotRdap);
}

// ---- The registry's record against the registrar's ----

// The real pair: Verisign says 2028-09-14, MarkMonitor 2028-09-13 (07:00
// UTC); every other key fact agrees, name servers in other case included.
TEST(RecordsCompared, RealPairDiffersOnlyInTheExpirationDay) {
    const std::optional<DomainFacts> registry =
        ReadDomainFactsOfBody(ReadRdapSample("verisign-domain-google.com.json"));
    const std::optional<DomainFacts> registrar =
        ReadDomainFactsOfBody(ReadRdapSample("markmonitor-domain-google.com.json"));
    // Both records must have been read before they are dereferenced below.
    ASSERT_TRUE(registry && registrar);
    EXPECT_EQ(ComparisonLines(*registry, "rdap.verisign.com", *registrar, "rdap.markmonitor.com"),
              (Lines{"Registry and registrar records compared:",
                     "Expiration Date differs: 2028-09-14 04:00:00 UTC at rdap.verisign.com; "
                     "2028-09-13 07:00:00 UTC at rdap.markmonitor.com"}));
}

// A domain record with these members beside its name.
std::string Record(const std::string& members) {
    // With no members the comma is left out as well, so Record("") is still valid JSON: a domain
    // with nothing but its name.
    return R"({"objectClassName":"domain","ldhName":"a.example")" +
           (members.empty() ? "" : "," + members) + "}";
}

// The rows below change this text by exact substring, so an edit here, even to spacing or the
// order of members, can break them. The name servers differ in case and in the final dot on
// purpose: the comparison prints the first one as ns1.a.example.
const std::string kFacts =
    R"("events":[{"eventAction":"expiration","eventDate":"2030-01-02T23:00:00Z"}],)"
    R"("status":["client hold","active"],)"
    R"("nameservers":[{"ldhName":"NS1.A.EXAMPLE."},{"ldhName":"ns2.a.example"}],)"
    R"("secureDNS":{"delegationSigned":true},)"
    R"("entities":[{"roles":["registrar"],"vcardArray":["vcard",[["fn",{},"text","R Inc."]]],)"
    R"("publicIds":[{"type":"IANA Registrar ID","identifier":"7"}]}])";

struct CompareCase {
    const char* name;
    std::string registrar;  // the registrar's record; the registry's holds kFacts
    Lines lines;            // after the heading
};

class RecordsCompared : public testing::TestWithParam<CompareCase> {};

TEST_P(RecordsCompared, NameEachDisagreement) {
    const std::optional<DomainFacts> registry = ReadDomainFactsOfBody(Record(kFacts));
    const std::optional<DomainFacts> registrar = ReadDomainFactsOfBody(GetParam().registrar);
    ASSERT_TRUE(registry && registrar);
    // The heading is expected in every row, also when all facts agree.
    Lines expected{"Registry and registrar records compared:"};
    expected.insert(expected.end(), GetParam().lines.begin(), GetParam().lines.end());
    EXPECT_EQ(ComparisonLines(*registry, "reg.example", *registrar, "rar.example"), expected);
}

// Replaces the first match only. When the text is not there, find returns npos and replace throws
// std::out_of_range, so a row that no longer matches kFacts fails loudly and does not compare an
// unchanged record.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// Dates compare by their UTC day, not by distance: 00:30 and 23:00 on 2 January agree, while
// 20:00-04:00 is midnight UTC on the 3rd and differs from 23:00 on the 2nd, one hour before.
// Statuses compare as EPP names in any order and case, so "active" counts as "ok", and a record
// that already says "ok" keeps it. A registrar differs if either its name or its IANA ID does. The
// closing sentence of agreement lists only the facts that both records gave.
INSTANTIATE_TEST_SUITE_P(
    RdapParts, RecordsCompared,
    testing::Values(
        CompareCase{"AllAgree",
                    Record(kFacts),
                    {"They agree on the expiration date, the status, the name servers, the "
                     "registrar and DNSSEC."}},
        // The same UTC day an hour apart agrees; a day apart differs.
        CompareCase{"SameDayOtherHourAgrees",
                    Record(Replaced(kFacts, "2030-01-02T23:00:00Z", "2030-01-02T00:30:00Z")),
                    {"They agree on the expiration date, the status, the name servers, the "
                     "registrar and DNSSEC."}},
        CompareCase{"NextDayInUtcDiffers",
                    Record(Replaced(kFacts, "2030-01-02T23:00:00Z", "2030-01-02T20:00:00-04:00")),
                    {"Expiration Date differs: 2030-01-02 23:00:00 UTC at reg.example; "
                     "2030-01-03 00:00:00 UTC at rar.example"}},
        // The registrar's own date for the domain counts before its
        // "expiration".
        CompareCase{"RegistrarExpirationFirst",
                    Record(Replaced(kFacts, R"([{"eventAction":"expiration")",
                                    R"([{"eventAction":"registrar expiration",)"
                                    R"("eventDate":"2031-01-02T00:00:00Z"},)"
                                    R"({"eventAction":"expiration")")),
                    {"Expiration Date differs: 2030-01-02 23:00:00 UTC at reg.example; "
                     "2031-01-02 00:00:00 UTC at rar.example"}},
        CompareCase{"StatusAsEppNames",
                    Record(Replaced(kFacts, R"(["client hold","active"])", R"(["ok"])")),
                    {"Status differs: clientHold, ok at reg.example; ok at rar.example"}},
        CompareCase{
            "StatusInOtherOrderAgrees",
            Record(Replaced(kFacts, R"(["client hold","active"])", R"(["Active","client hold"])")),
            {"They agree on the expiration date, the status, the name servers, the "
             "registrar and DNSSEC."}},
        CompareCase{"NameServerMissing",
                    Record(Replaced(kFacts, R"({"ldhName":"NS1.A.EXAMPLE."},)", "")),
                    {"Name Servers differs: ns1.a.example, ns2.a.example at reg.example; "
                     "ns2.a.example at rar.example"}},
        CompareCase{"OtherIanaId",
                    Record(Replaced(kFacts, R"("identifier":"7")", R"("identifier":"8")")),
                    {"Registrar differs: R Inc. (IANA ID 7) at reg.example; R Inc. (IANA ID 8) "
                     "at rar.example"}},
        CompareCase{"OtherName",
                    Record(Replaced(kFacts, "R Inc.", "S Ltd")),
                    {"Registrar differs: R Inc. (IANA ID 7) at reg.example; S Ltd (IANA ID 7) "
                     "at rar.example"}},
        CompareCase{
            "Dnssec",
            Record(Replaced(kFacts, R"("delegationSigned":true)", R"("delegationSigned":false)")),
            {"DNSSEC differs: signedDelegation at reg.example; unsigned at rar.example"}},
        // What one record does not give is not compared; a date without its
        // zone cannot be.
        CompareCase{"FactsNotGivenNotCompared",
                    Record(R"("status":["client hold","active"],)"
                           R"("events":[{"eventAction":"expiration",)"
                           R"("eventDate":"2040-01-02T23:00:00"}])"),
                    {"They agree on the status."}}),
    CaseName());

// With no fact given by both sides, even the heading is left out, so the caller gets an empty list
// and not a heading with nothing under it. The last check shows that a body of another class
// yields no facts at all, as opposed to a bare domain, which yields an empty set of them.
TEST(RecordsCompared, NothingToCompareNoBlock) {
    const std::optional<DomainFacts> registry = ReadDomainFactsOfBody(Record(kFacts));
    const std::optional<DomainFacts> bare = ReadDomainFactsOfBody(Record(""));
    ASSERT_TRUE(registry && bare);
    EXPECT_EQ(ComparisonLines(*registry, "reg.example", *bare, "rar.example"), Lines{});
    EXPECT_FALSE(ReadDomainFactsOfBody(std::string(R"({"objectClassName":"entity"})")).has_value());
}

// The key facts end at the first blank line, and the block goes in there with a blank line on each
// side: from index 2 in the first list. The block is passed without blank lines of its own. If the
// list has no blank line, the block goes at the end with one before it and none after.
TEST(RecordsCompared, BlockGoesAfterTheKeyFacts) {
    Lines lines{"Domain Name: a.example", "Registrar: R", "", "Tech Handle: T"};
    InsertAfterKeyFacts(lines, {"Compared:", "X"});
    EXPECT_EQ(lines, (Lines{"Domain Name: a.example", "Registrar: R", "", "Compared:", "X", "",
                            "Tech Handle: T"}));
    Lines onlyFacts{"Domain Name: a.example"};
    InsertAfterKeyFacts(onlyFacts, {"Compared:"});
    EXPECT_EQ(onlyFacts, (Lines{"Domain Name: a.example", "", "Compared:"}));
}

}  // namespace
