// Which link of a registry's domain record leads on to the registrar's
// record of the same domain: one rule, which the reply's rendering carries
// and the lookup follows.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "CaseName.h"
#include "RdapSamples.h"
#include "whois/rdap/RdapJson.h"
#include "whois/rdap/RdapLinks.h"
#include "whois/rdap/RdapReply.h"

namespace {

// The test body fixes the domain as example.com, so a row varies only the links offered and the
// URL expected of them.
struct LinkSetCase {
    const char* name;
    // The text is pasted between the array's brackets as it stands, so a row with two links has to
    // bring the comma between its two objects.
    std::string links;  // the members of the record's "links" array
    // Empty where none of the links may be taken. A URL is compared letter for letter, so
    // EXAMPLE.COM in a link has to come back in capitals.
    std::optional<std::string> registrarUrl;
};

class RegistrarLinkOfADomain : public testing::TestWithParam<LinkSetCase> {};

TEST_P(RegistrarLinkOfADomain, IsTheFirstRelatedRecordOfTheSameName) {
    const std::optional<RdapJson> record =
        ParseRdapJson(R"({"objectClassName":"domain","ldhName":"example.com","links":[)" +
                      GetParam().links + "]}");
    // A fatal check, because the next line dereferences the optional, which is undefined when it
    // is empty.
    ASSERT_TRUE(record.has_value());
    // Comparing with an optional settles both outcomes at once: an empty expectation is met only
    // by an empty result, and a URL only by that same URL.
    EXPECT_EQ(RegistrarRecordUrl(*record), GetParam().registrarUrl);
}

INSTANTIATE_TEST_SUITE_P(
    RdapLinks, RegistrarLinkOfADomain,
    testing::Values(
        LinkSetCase{"RdapType",
                    R"({"rel":"related","type":"application/rdap+json",)"
                    R"("href":"https://rr.example/rdap/domain/example.com"})",
                    "https://rr.example/rdap/domain/example.com"},
        LinkSetCase{"TypeWithParameters",
                    R"({"rel":"related","type":"application/rdap+json; charset=utf-8",)"
                    R"("href":"https://rr.example/domain/example.com"})",
                    "https://rr.example/domain/example.com"},
        LinkSetCase{"TypeInAnyCaseWithBlanks",
                    R"({"rel":"RELATED","type":"Application/RDAP+JSON ;charset=UTF-8",)"
                    R"("href":"https://rr.example/domain/EXAMPLE.COM"})",
                    "https://rr.example/domain/EXAMPLE.COM"},
        LinkSetCase{"NoType", R"({"rel":"related","href":"https://rr.example/domain/example.com"})",
                    "https://rr.example/domain/example.com"},
        LinkSetCase{"QueryAfterThePathAllowed",
                    R"({"rel":"related","href":"https://rr.example/domain/example.com?x=1"})",
                    "https://rr.example/domain/example.com?x=1"},
        LinkSetCase{"WebPageSkippedForTheRecordAfterIt",
                    R"({"rel":"related","type":"text/html",)"
                    R"("href":"https://rr.example/domain/example.com"},)"
                    R"({"rel":"related","href":"https://rr2.example/domain/example.com"})",
                    "https://rr2.example/domain/example.com"},
        LinkSetCase{"OtherObjectSkippedForTheRecordAfterIt",
                    R"({"rel":"related","type":"application/rdap+json",)"
                    R"("href":"https://rr.example/entity/292"},)"
                    R"({"rel":"related","type":"application/rdap+json",)"
                    R"("href":"https://rr.example/domain/example.com"})",
                    "https://rr.example/domain/example.com"},
        LinkSetCase{"FirstOfTwoRecords",
                    R"({"rel":"related","href":"https://one.example/domain/example.com"},)"
                    R"({"rel":"related","href":"https://two.example/domain/example.com"})",
                    "https://one.example/domain/example.com"},
        LinkSetCase{"AnotherNameIsNoMatch",
                    R"({"rel":"related","href":"https://rr.example/domain/other.com"})",
                    std::nullopt},
        LinkSetCase{"LongerNameEndingAlikeIsNoMatch",
                    R"({"rel":"related","href":"https://rr.example/domain/myexample.com"})",
                    std::nullopt},
        LinkSetCase{"NameInTheQueryOnlyIsNoMatch",
                    R"({"rel":"related","href":"https://rr.example/x?domain/example.com"})",
                    std::nullopt},
        LinkSetCase{"TypeNotText",
                    R"({"rel":"related","type":7,"href":"https://rr.example/domain/example.com"})",
                    std::nullopt},
        LinkSetCase{"SelfLink",
                    R"({"rel":"self","type":"application/rdap+json",)"
                    R"("href":"https://rr.example/domain/example.com"})",
                    std::nullopt},
        LinkSetCase{"RelativeHrefAgainstValue",
                    R"({"rel":"related","value":"https://rr.example/rdap/help",)"
                    R"("href":"domain/example.com"})",
                    "https://rr.example/rdap/domain/example.com"}),
    CaseName());

// Covers the second place searched: the record has no "links" of its own, so the URL has to come
// from the entity whose roles include "registrar". The record also names no object class, so the
// rule cannot depend on one.
TEST(RdapLinks, RegistrarEntitysLinkWhenTheRecordHasNone) {
    const std::optional<RdapJson> record =
        ParseRdapJson(R"({"ldhName":"example.com","entities":[{"roles":["registrar"],)"
                      R"("links":[{"rel":"related",)"
                      R"("href":"https://rr.example/domain/example.com"}]}]})");
    ASSERT_TRUE(record.has_value());
    // An empty optional never equals a string, so this line also fails when no link was found.
    EXPECT_EQ(RegistrarRecordUrl(*record), "https://rr.example/domain/example.com");
}

TEST(RdapLinks, VerisignsRecordLeadsToMarkMonitor) {
    const std::optional<RdapJson> record =
        ParseRdapJson(ReadRdapSample("verisign-domain-google.com.json"));
    ASSERT_TRUE(record.has_value());
    // The name is expected in capitals, so a result folded to lower case would fail here even
    // though names are matched without regard to case.
    EXPECT_EQ(RegistrarRecordUrl(*record), "https://rdap.markmonitor.com/rdap/domain/GOOGLE.COM");
}

// The rendering carries the link the lookup follows, from the same parse.
struct RecordCase {
    const char* name;
    // A whole record this time, not only its links, so that the rows can also vary the name, the
    // entities and the types of the members.
    std::string json;
    std::optional<std::string> registrarUrl;
};

class RegistrarLinkOfARecord : public testing::TestWithParam<RecordCase> {};

TEST_P(RegistrarLinkOfARecord, IsCarriedByTheRendering) {
    // Takes the raw text, so parsing, rendering and the choice of the link are all exercised by
    // this single call.
    const std::optional<RdapReply> reply = RenderRdapReply(GetParam().json);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->registrarUrl, GetParam().registrarUrl);
}

// A related RDAP link to the registrar's record of x.example.
std::string Related(const std::string& host) {
    return R"({"rel":"related","type":"application/rdap+json","href":"https://)" + host +
           R"(/domain/x.example"})";
}

// A link of the record itself wins over the registrar entity's, even where the entity is written
// first. Among entities, one with the role "technical" is passed over, and "registrar" may stand
// anywhere in the list of roles. Names compare without case and without a final dot, so
// "X.Example." matches /domain/x.example. A relative href with no "value" to resolve it against is
// skipped and the search goes on to the next link. A string for "links" or an object for
// "entities" counts as absent and does not make the rendering fail.
INSTANTIATE_TEST_SUITE_P(
    RdapLinks, RegistrarLinkOfARecord,
    testing::Values(
        RecordCase{"TopLevelBeforeRegistrarEntity",
                   R"({"ldhName":"x.example","entities":[{"roles":["registrar"],"links":[)" +
                       Related("entity.example") + R"(]}],"links":[)" + Related("top.example") +
                       "]}",
                   "https://top.example/domain/x.example"},
        RecordCase{"RegistrarEntityWhenNoTopLevelLink",
                   R"({"ldhName":"x.example","entities":[{"roles":["technical"],"links":[)" +
                       Related("tech.example") +
                       R"(]},{"roles":["sponsor","registrar"],"links":[)" +
                       Related("entity.example") + "]}]}",
                   "https://entity.example/domain/x.example"},
        RecordCase{"OtherEntitiesIgnored",
                   R"({"ldhName":"x.example","entities":[{"roles":["registrant"],"links":[)" +
                       Related("registrant.example") + "]}]}",
                   std::nullopt},
        RecordCase{"NameInAnotherCaseWithFinalDot",
                   R"({"ldhName":"X.Example.","links":[)" + Related("rr.example") + "]}",
                   "https://rr.example/domain/x.example"},
        // Without its own name a record cannot say which link is its registrar's.
        RecordCase{"NoName", R"({"links":[)" + Related("rr.example") + "]}", std::nullopt},
        RecordCase{"NameNotText", R"({"ldhName":7,"links":[)" + Related("rr.example") + "]}",
                   std::nullopt},
        RecordCase{"FirstUsableLinkWins",
                   R"({"ldhName":"x.example","links":[{"rel":"related",)"
                   R"("href":"relative/domain/x.example"},)" +
                       Related("second.example") + "]}",
                   "https://second.example/domain/x.example"},
        RecordCase{"WrongTypesIgnored",
                   R"({"ldhName":"x.example","links":"https://x.example/",)"
                   R"("entities":{"roles":["registrar"]}})",
                   std::nullopt}),
    CaseName());

struct TargetCase {
    const char* name;
    // A single link object, not a record. The rows leave out "rel" and "type", since only "href"
    // and "value" matter for the target.
    std::string link;
    std::optional<std::string> target;
};

class LinkTarget : public testing::TestWithParam<TargetCase> {};

TEST_P(LinkTarget, IsMadeAbsolute) {
    const std::optional<RdapJson> link = ParseRdapJson(GetParam().link);
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(AbsoluteLinkTarget(*link), GetParam().target);
}

// Resolution takes "value" as the base. From /rdap/domain/x?q=1 the query and the last segment are
// dropped, and "../registrar/x" then climbs out of domain/ to give /rdap/registrar/x. An href
// starting with "/" replaces the path but keeps host and port 8443; one starting with "//" keeps
// only the scheme. Without an absolute base nothing can be resolved. A mailto target is refused
// even beside a good base, and so is an href whose JSON escapes decode to a real line break.
INSTANTIATE_TEST_SUITE_P(
    RdapLinks, LinkTarget,
    testing::Values(
        TargetCase{"AbsoluteHref", R"({"href":"HTTPS://X.example/a"})", "HTTPS://X.example/a"},
        TargetCase{"RelativePathAgainstValue",
                   R"({"value":"https://r.example/rdap/domain/x?q=1","href":"../registrar/x"})",
                   "https://r.example/rdap/registrar/x"},
        TargetCase{"AbsolutePathAgainstValue",
                   R"({"value":"https://r.example:8443/a/b","href":"/c/./d?e=1"})",
                   "https://r.example:8443/c/d?e=1"},
        TargetCase{"NetworkPathTakesTheValuesScheme",
                   R"({"value":"https://r.example/a","href":"//other.example/b"})",
                   "https://other.example/b"},
        TargetCase{"RelativeWithoutAbsoluteValueLeftOut",
                   R"({"value":"/domain/x","href":"registrar/x"})", std::nullopt},
        TargetCase{"OtherSchemeLeftOut",
                   R"({"value":"https://r.example/","href":"mailto:a@example.org"})", std::nullopt},
        TargetCase{"BlanksInsideUrlLeftOut", R"({"href":"https://x.example/a\r\nHost: y"})",
                   std::nullopt}),
    CaseName());

}  // namespace
