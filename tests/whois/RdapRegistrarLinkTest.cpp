// Which link of a registry's domain record leads on to the registrar's
// record of the same domain.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "CaseName.h"
#include "RdapSamples.h"
#include "whois/rdap/RdapJson.h"
#include "whois/rdap/RdapLinks.h"

namespace {

struct LinkSetCase {
    const char* name;
    std::string links;  // the members of the record's "links" array
    std::optional<std::string> registrarUrl;
};

class RegistrarLinkOfADomain : public testing::TestWithParam<LinkSetCase> {};

TEST_P(RegistrarLinkOfADomain, IsTheFirstRelatedRecordOfTheSameName) {
    const std::optional<RdapJson> record =
        ParseRdapJson(R"({"objectClassName":"domain","links":[)" + GetParam().links + "]}");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(RegistrarRecordUrl(*record, "example.com"), GetParam().registrarUrl);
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

TEST(RdapLinks, RegistrarEntitysLinkWhenTheRecordHasNone) {
    const std::optional<RdapJson> record =
        ParseRdapJson(R"({"entities":[{"roles":["registrar"],"links":[{"rel":"related",)"
                      R"("href":"https://rr.example/domain/example.com"}]}]})");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(RegistrarRecordUrl(*record, "example.com"), "https://rr.example/domain/example.com");
}

TEST(RdapLinks, VerisignsRecordLeadsToMarkMonitor) {
    const std::optional<RdapJson> record =
        ParseRdapJson(ReadRdapSample("verisign-domain-google.com.json"));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(RegistrarRecordUrl(*record, "google.com"),
              "https://rdap.markmonitor.com/rdap/domain/GOOGLE.COM");
}

}  // namespace
