// RDAP replies turned into lines: the real replies of registries, registrars
// and address registries, small replies for each kind of member, the link to
// the registrar's record, and error titles.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "RdapSamples.h"
#include "whois/rdap/RdapReply.h"

namespace {

using Lines = std::vector<std::string>;

// The paths listed under "Other members:", in order.
Lines OtherMemberPaths(const Lines& lines) {
    Lines paths;
    bool inSection = false;
    for (const std::string& line : lines) {
        if (inSection) {
            paths.push_back(line.substr(0, line.find(": ")));
        }
        inSection = inSection || line == "Other members:";
    }
    return paths;
}

struct SampleCase {
    const char* name;
    const char* file;
    Lines expected;                     // in this order, other lines may sit between them
    std::optional<Lines> otherMembers;  // nullopt: checked on its own below
    std::optional<std::string> registrarUrl;
};

class RealReply : public testing::TestWithParam<SampleCase> {};

TEST_P(RealReply, ShowsItsFieldsInOrder) {
    const std::optional<RdapReply> reply = RenderRdapReply(ReadRdapSample(GetParam().file));
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(ContainsInOrder(reply->lines, GetParam().expected));
    if (GetParam().otherMembers) {
        EXPECT_EQ(OtherMemberPaths(reply->lines), *GetParam().otherMembers);
    }
    EXPECT_EQ(reply->registrarUrl, GetParam().registrarUrl);
    ExpectSingleLines(reply->lines);
}

INSTANTIATE_TEST_SUITE_P(
    RdapReply, RealReply,
    testing::Values(
        SampleCase{"VerisignRegistry",
                   "verisign-domain-google.com.json",
                   {"Domain Handle: 2138514_DOMAIN_COM-VRSN",
                    "Domain Name: GOOGLE.COM",
                    "Link (self): https://rdap.verisign.com/com/v1/domain/GOOGLE.COM",
                    "Link (related): https://rdap.markmonitor.com/rdap/domain/GOOGLE.COM",
                    "Domain Status: client delete prohibited",
                    "Domain Status: server update prohibited",
                    "",
                    "Registrar Handle: 292",
                    "Registrar IANA ID: 292",
                    "Registrar: MarkMonitor Inc.",
                    "Registrar Abuse Contact Phone (voice): tel:+1.2086851750",
                    "Registrar Abuse Contact Email: abusecomplaints@markmonitor.com",
                    "",
                    "Registration Date: 1997-09-15T04:00:00Z",
                    "Expiration Date: 2028-09-14T04:00:00Z",
                    "Last Changed Date: 2019-09-09T15:39:04Z",
                    "Last update of RDAP database: 2024-07-29T17:23:53Z",
                    "DNSSEC: unsigned",
                    "Name Server: NS1.GOOGLE.COM",
                    "Name Server: NS2.GOOGLE.COM",
                    "Name Server: NS3.GOOGLE.COM",
                    "Name Server: NS4.GOOGLE.COM",
                    "RDAP Conformance: rdap_level_0, icann_rdap_technical_implementation_guide_0, "
                    "icann_rdap_response_profile_0",
                    "",
                    "Notice: Terms of Use",
                    "Service subject to Terms of Use.",
                    "Link: https://www.verisign.com/domain-names/"
                    "registration-data-access-protocol/terms-service/index.xhtml",
                    "",
                    "Notice: RDDS Inaccuracy Complaint Form",
                    "URL of the ICANN RDDS Inaccuracy Complaint Form: https://icann.org/wicf",
                    "Link: https://icann.org/wicf"},
                   Lines{},
                   "https://rdap.markmonitor.com/rdap/domain/GOOGLE.COM"},
        SampleCase{
            "MarkMonitorRegistrar",
            "markmonitor-domain-google.com.json",
            {"Domain Name: google.com",
             "Domain Handle: 2138514_DOMAIN_COM-VRSN",
             "Expiration Date: 2028-09-13T07:00:00.000+0000",
             "Registration Date: 1997-09-15T07:00:00.000+0000",
             "Last update: 2019-09-09T15:39:04.000+0000",
             "Domain Status: client update prohibited",
             "Name Server: ns1.google.com",
             "Name Server Status: active",
             "Name Server Last Changed Date: 2008-06-08T04:46:18.000+0000",
             "Name Server: ns4.google.com",
             "Name Server Last Changed Date: 2008-06-08T04:46:19.000+0000",
             "DNSSEC: unsigned",
             "Admin Remark: REDACTED FOR PRIVACY [Object truncated due to authorization]",
             "Some of the data in this object has been removed.",
             "Admin State/Province: CA",
             "Admin Country: US",
             "Registrant Organization: Google LLC",
             "Registrant Country: US",
             "Tech Country: US",
             "Registrar Handle: 292",
             "Registrar Registrar expiration: 2020-09-14T04:00:00.000+0000",
             "Registrar Abuse Contact Email: abusecomplaints@markmonitor.com",
             "Registrar Abuse Contact Phone (voice): +1.2086851750",
             "Registrar IANA ID: 292",
             "Registrar Organization: MarkMonitor Inc.",
             "Registrar Street: 3540 E Longwing Ln",
             "Registrar City: Meridian",
             "Registrar State/Province: ID",
             "Registrar Postal Code: 83646",
             "Registrar Country: US",
             "Notice: Terms of Use",
             "By submitting an RDAP query, you agree that you will use this data only for",
             "In Europe, at +44.02032062220",
             "Link (related): "
             "https://www.markmonitor.com/legal/domain-management-terms-and-conditions",
             "Link (self): https://rdap.markmonitor.com/rdap/domain/google.com",
             "Whois Server: whois.markmonitor.com",
             "",
             "Other members:",
             "entities[0].contact_URI: \"https://domains.markmonitor.com/whois/\""},
            Lines{"entities[0].contact_URI", "entities[1].contact_URI", "entities[2].contact_URI"},
            std::nullopt},
        SampleCase{"NicFrWithUtf8AndTwoRegistrars",
                   "nicfr-domain-airport.fr.json",
                   {"Domain Handle: DOM000000001670-FRNIC",
                    "Registrant/Admin Handle: ANO00-FRNIC",
                    "Registrant/Admin Remark: [contact type]",
                    "PERSON",
                    "-------------- WARNING --------------",
                    "Registrant/Admin Name: Ano Nymous",
                    "Tech Name: Exceptionnel",
                    "Tech Street: 231, rue Saint Honor\xc3\xa9",
                    "Tech City: Paris",
                    "Tech Postal Code: 75001",
                    "Tech Country: FR",
                    "Tech Phone: +33.183625369",
                    "Registrar: PG",
                    "Registrar URL: http://exceptionnel.fr/e/acces-clients/",
                    "Registrar Street: 7 Rue de la Grande Chaumi\xc3\xa8re",
                    "Registrar IANA ID: 84259",
                    "Registrar/Sponsor Name: EXCEPTIONNEL",
                    "Registrar/Sponsor Fax (fax): +33.134876301",
                    "Registrar/Sponsor IANA ID: 82909",
                    "Domain Status: inactive",
                    "Expiration Date: 2023-01-27T00:33:10Z",
                    "Domain Name: airport.fr"},
                   Lines{},
                   std::nullopt},
        SampleCase{
            "NicCzWithNonStandardMember",
            "niccz-domain-example.cz.json",
            {"Domain Status: active", "Domain Handle: example.cz", "Whois Server: whois.nic.cz",
             "Name Server: ns2.pipni.cz", "Domain Name: example.cz",
             "Registrant Handle: SB:EXAMPLE", "Registrar Handle: REG-INTERNET-CZ",
             "Admin Handle: EXAMPLE", "RDAP Conformance: rdap_level_0, fred_version_0",
             "Notice: Disclaimer", "(c) 2015 CZ.NIC, z.s.p.o.", "",
             "Intended use of supplied data and information",
             "Registration Date: 2004-08-30T22:55:00+00:00",
             "Expiration Date: 2019-08-30T12:00:00+00:00",
             "Transfer Date: 2007-01-25T02:05:00+00:00"},
            Lines{"fred_nsset"},
            std::nullopt},
        SampleCase{"ArinIpNetwork",
                   "arin-ip-8.8.8.8.json",
                   {"Notice: Terms of Service",
                    "Link (terms-of-service): https://www.arin.net/resources/registry/whois/tou/",
                    "Network Handle: NET-8-8-8-0-1", "Network Start Address: 8.8.8.0",
                    "Network End Address: 8.8.8.255", "Network IP Version: v4",
                    "Network Name: LVLT-GOGL-8-8-8", "Network Type: ALLOCATION",
                    "Network Parent Handle: NET-8-0-0-0-1",
                    "Last Changed Date: 2014-03-14T16:52:05-04:00", "Registrant Handle: GOGL",
                    "Registrant Name: Google LLC", "Registrant Address: 1600 Amphitheatre Parkway",
                    "Registrant Address: Mountain View", "Registrant Address: United States",
                    "Registrant Abuse Contact Email: network-abuse@google.com",
                    "Registrant Abuse Contact Phone (work, voice): +1-650-253-0000",
                    "Network Status: active"},
                   Lines{"cidr0_cidrs", "arin_originas0_originautnums"},
                   std::nullopt},
        SampleCase{"CentralNicErrorBody",
                   "centralnic-error-404.json",
                   {"Notice: Status Codes", "Error Code: 404", "Title: Object not found",
                    "Object not found", "Language: en"},
                   Lines{},
                   std::nullopt},
        SampleCase{"ArinDomainSearch",
                   "arin-domains-search-ns1.arin.net.json",
                   {"Domain Name: 252.149.192.in-addr.arpa.", "Name Server: NS1.ARIN.NET.",
                    "Domain DNSSEC: signedDelegation",
                    "Domain DNSSEC DS Data: 48616 8 2 "
                    "aac284d67ad1f149f167631e962a2fc4e99e82b059e2eb127165cf33da8f1b0e",
                    "Network Handle: NET-192-149-252-0-1", "Network Name: ARIN-CHA-1"},
                   std::nullopt,
                   std::nullopt}),
    CaseName());

// The search reply lists each result's non-standard extensions.
TEST(RdapReply, SearchResultsListTheirExtensionsWithTheirPaths) {
    const std::optional<RdapReply> reply =
        RenderRdapReply(ReadRdapSample("arin-domains-search-ns1.arin.net.json"));
    ASSERT_TRUE(reply.has_value());
    const Lines paths = OtherMemberPaths(reply->lines);
    ASSERT_EQ(paths.size(), 60u);  // 30 results with two extensions each
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(paths[i], "domainSearchResults[" + std::to_string(i / 2) + "].network." +
                                (i % 2 == 0 ? "cidr0_cidrs" : "arin_originas0_originautnums"));
    }
    ExpectSingleLines(reply->lines);
}

struct RenderCase {
    const char* name;
    std::string json;
    Lines lines;  // exactly
};

class SmallReply : public testing::TestWithParam<RenderCase> {};

TEST_P(SmallReply, RendersExactly) {
    const std::optional<RdapReply> reply = RenderRdapReply(GetParam().json);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    RdapReply, SmallReply,
    testing::Values(
        RenderCase{"UnicodeName",
                   R"({"objectClassName":"domain","ldhName":"xn--bcher-kva.example",)"
                   R"("unicodeName":"b\u00fccher.example"})",
                   {"Domain Name: xn--bcher-kva.example",
                    "Domain Name (Unicode): b\xc3\xbc"
                    "cher.example"}},
        RenderCase{"NameServerAddresses",
                   R"({"objectClassName":"domain","nameservers":[{"objectClassName":"nameserver",)"
                   R"("ldhName":"ns1.example","ipAddresses":{"v4":["192.0.2.1"],)"
                   R"("v6":["2001:db8::1","2001:db8::2"]}}]})",
                   {"Name Server: ns1.example", "Name Server IPv4: 192.0.2.1",
                    "Name Server IPv6: 2001:db8::1", "Name Server IPv6: 2001:db8::2"}},
        RenderCase{"DnssecRecords",
                   R"({"secureDNS":{"zoneSigned":true,"delegationSigned":true,"maxSigLife":604800,)"
                   R"("dsData":[{"keyTag":12345,"algorithm":13,"digestType":2,"digest":"AB12"}],)"
                   R"("keyData":[{"flags":257,"protocol":3,"algorithm":13,"publicKey":"AQID"}]}})",
                   {"DNSSEC Zone Signed: yes", "DNSSEC: signedDelegation",
                    "DNSSEC Max Signature Life: 604800", "DNSSEC DS Data: 12345 13 2 AB12",
                    "DNSSEC Key Data: 257 3 13 AQID"}},
        RenderCase{"Redactions",
                   R"({"redacted":[{"name":{"type":"Registrant Phone"},"prePath":"$.x",)"
                   R"("method":"removal","reason":{"type":"Server policy"}},)"
                   R"({"name":{"description":"Registrant Name"},"method":"emptyValue"}]})",
                   {"Redacted: Registrant Phone; prePath: $.x; method: removal; reason: Server "
                    "policy",
                    "Redacted: Registrant Name; method: emptyValue"}},
        RenderCase{"ContactCard",
                   R"({"entities":[{"roles":["registrant"],"vcardArray":["vcard",[)"
                   R"(["version",{},"text","4.0"],["fn",{},"text","Ann Example"],)"
                   R"(["org",{},"text","Example Ltd"],)"
                   R"(["adr",{"cc":"GB"},"text",["","Unit 2",["1 High St","Floor 3"],"London","",)"
                   R"("N1 1AA","United Kingdom"]],)"
                   R"(["email",{},"text","ann@example.org"],)"
                   R"(["tel",{"type":["work","fax"]},"uri","tel:+44.2000"],)"
                   R"(["tel",{"type":"voice"},"uri","tel:+44.1000"],)"
                   R"(["tel",{},"text","+44.3000"]]]}]})",
                   {"Registrant Name: Ann Example", "Registrant Organization: Example Ltd",
                    "Registrant Extended Address: Unit 2", "Registrant Street: 1 High St, Floor 3",
                    "Registrant City: London", "Registrant Postal Code: N1 1AA",
                    "Registrant Country: United Kingdom", "Registrant Country Code: GB",
                    "Registrant Email: ann@example.org", "Registrant Fax (work, fax): tel:+44.2000",
                    "Registrant Phone (voice): tel:+44.1000", "Registrant Phone: +44.3000"}},
        RenderCase{"EventsWithActorsAndUnknownActions",
                   R"({"events":[{"eventAction":"transfer","eventDate":"2020-01-02",)"
                   R"("eventActor":"REG-1"},{"eventAction":"custom thing","eventDate":"d"}]})",
                   {"Transfer Date: 2020-01-02 by REG-1", "Custom thing: d"}},
        RenderCase{"ControlCharactersNeverBreakALine",
                   R"({"handle":"a\u0000b\tc","notices":[{"title":"T\r\nX",)"
                   R"("description":["one\ntwo\r\nthree"]}]})",
                   {"Handle: a b c", "", "Notice: T  X", "one", "two", "three"}},
        RenderCase{"UnknownMembersListedAtTheEnd",
                   R"({"objectClassName":"domain","x_custom":{"a":[1,2]},"ldhName":"a.example"})",
                   {"Domain Name: a.example", "", "Other members:", R"(x_custom: {"a":[1,2]})"}},
        RenderCase{"LongUnknownValueCut",
                   R"({"x":")" + std::string(300, 'a') + R"("})",
                   {"Other members:", "x: \"" + std::string(199, 'a') + "..."}},
        RenderCase{"EntityReply",
                   R"({"objectClassName":"entity","handle":"H","roles":["registrar"],)"
                   R"("vcardArray":["vcard",[["fn",{},"text","R Inc."]]]})",
                   {"Registrar Handle: H", "Registrar: R Inc."}},
        RenderCase{"AutnumReply",
                   R"({"objectClassName":"autnum","handle":"AS15169","startAutnum":15169,)"
                   R"("endAutnum":15169,"name":"GOOGLE"})",
                   {"Autnum Handle: AS15169", "Autnum Start: 15169", "Autnum End: 15169",
                    "Autnum Name: GOOGLE"}},
        RenderCase{"EmptyObject", "{}", {}}),
    CaseName());

struct LinkCase {
    const char* name;
    std::string json;
    std::optional<std::string> registrarUrl;
};

class RegistrarLink : public testing::TestWithParam<LinkCase> {};

TEST_P(RegistrarLink, IsFoundAndMadeAbsolute) {
    const std::optional<RdapReply> reply = RenderRdapReply(GetParam().json);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->registrarUrl, GetParam().registrarUrl);
}

// A link object with the given members.
std::string Link(const std::string& members) {
    return "{" + members + "}";
}
const std::string kRdapRelated = R"("rel":"related","type":"application/rdap+json")";

INSTANTIATE_TEST_SUITE_P(
    RdapReply, RegistrarLink,
    testing::Values(
        LinkCase{
            "TopLevelRelatedLink",
            R"({"links":[)" + Link(kRdapRelated + R"(,"href":"https://rr.example/d/x")") + "]}",
            "https://rr.example/d/x"},
        LinkCase{"TopLevelBeforeRegistrarEntity",
                 R"({"entities":[{"roles":["registrar"],"links":[)" +
                     Link(kRdapRelated + R"(,"href":"https://entity.example/")") +
                     R"(]}],"links":[)" + Link(kRdapRelated + R"(,"href":"https://top.example/")") +
                     "]}",
                 "https://top.example/"},
        LinkCase{"RegistrarEntityWhenNoTopLevelLink",
                 R"({"entities":[{"roles":["technical"],"links":[)" +
                     Link(kRdapRelated + R"(,"href":"https://tech.example/")") +
                     R"(]},{"roles":["sponsor","registrar"],"links":[)" +
                     Link(kRdapRelated + R"(,"href":"https://entity.example/")") + "]}]}",
                 "https://entity.example/"},
        LinkCase{"OtherEntitiesIgnored",
                 R"({"entities":[{"roles":["registrant"],"links":[)" +
                     Link(kRdapRelated + R"(,"href":"https://registrant.example/")") + "]}]}",
                 std::nullopt},
        LinkCase{"HtmlLinkIgnored",
                 R"({"links":[{"rel":"related","type":"text/html","href":"https://x.example/"}]})",
                 std::nullopt},
        LinkCase{"SelfLinkIgnored",
                 R"({"links":[{"rel":"self","type":"application/rdap+json",)"
                 R"("href":"https://x.example/"}]})",
                 std::nullopt},
        LinkCase{"RelAndTypeInAnyCase",
                 R"({"links":[{"rel":"Related","type":"Application/RDAP+json",)"
                 R"("href":"HTTPS://X.example/a"}]})",
                 "HTTPS://X.example/a"},
        LinkCase{"RelativePathAgainstValue",
                 R"({"links":[)" +
                     Link(kRdapRelated + R"(,"value":"https://r.example/rdap/domain/x?q=1",)"
                                         R"("href":"../registrar/x")") +
                     "]}",
                 "https://r.example/rdap/registrar/x"},
        LinkCase{"AbsolutePathAgainstValue",
                 R"({"links":[)" +
                     Link(kRdapRelated +
                          R"(,"value":"https://r.example:8443/a/b","href":"/c/./d?e=1")") +
                     "]}",
                 "https://r.example:8443/c/d?e=1"},
        LinkCase{"NetworkPathTakesTheValuesScheme",
                 R"({"links":[)" +
                     Link(kRdapRelated +
                          R"(,"value":"https://r.example/a","href":"//other.example/b")") +
                     "]}",
                 "https://other.example/b"},
        LinkCase{"RelativeWithoutAbsoluteValueLeftOut",
                 R"({"links":[)" +
                     Link(kRdapRelated + R"(,"value":"/domain/x","href":"registrar/x")") + "]}",
                 std::nullopt},
        LinkCase{"OtherSchemeLeftOut",
                 R"({"links":[)" +
                     Link(kRdapRelated +
                          R"(,"value":"https://r.example/","href":"mailto:a@example.org")") +
                     "]}",
                 std::nullopt},
        LinkCase{"BlanksInsideUrlLeftOut",
                 R"({"links":[)" +
                     Link(kRdapRelated + R"(,"href":"https://x.example/a\r\nHost: y")") + "]}",
                 std::nullopt},
        LinkCase{"FirstUsableLinkWins",
                 R"({"links":[)" + Link(kRdapRelated + R"(,"href":"relative/only")") + "," +
                     Link(kRdapRelated + R"(,"href":"https://second.example/")") + "]}",
                 "https://second.example/"},
        LinkCase{"WrongTypesIgnored",
                 R"({"links":"https://x.example/","entities":{"roles":["registrar"]}})",
                 std::nullopt}),
    CaseName());

struct ErrorCase {
    const char* name;
    std::string body;  // a sample's file name when it ends in ".json"
    std::optional<std::string> title;
};

class ErrorTitle : public testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorTitle, IsTakenOnlyFromErrorBodies) {
    const std::string& body = GetParam().body;
    EXPECT_EQ(RdapErrorTitle(body.ends_with(".json") ? ReadRdapSample(body) : body),
              GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    RdapReply, ErrorTitle,
    testing::Values(
        ErrorCase{"CentralNic404", "centralnic-error-404.json", "Object not found"},
        ErrorCase{"DomainReplyIsNoError", "verisign-domain-google.com.json", std::nullopt},
        ErrorCase{"EmptyBody", "", std::nullopt},
        ErrorCase{"HtmlPage", "<html><body>Not Found</body></html>", std::nullopt},
        ErrorCase{"NoTitle", R"({"errorCode":404,"description":["gone"]})", std::nullopt},
        ErrorCase{"EmptyTitle", R"({"errorCode":404,"title":""})", std::nullopt},
        ErrorCase{"CodeAsString", R"({"errorCode":"404","title":"Not Found"})", std::nullopt},
        ErrorCase{"TitleNotText", R"({"errorCode":429,"title":["Too Many"]})", std::nullopt},
        ErrorCase{"TitleOnOneLine", R"({"errorCode":500,"title":"Internal\r\nError"})",
                  "Internal  Error"}),
    CaseName());

}  // namespace
