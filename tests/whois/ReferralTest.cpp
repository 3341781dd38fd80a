// Finding the next server in a reply.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "CaseName.h"
#include "FakeWhoisServer.h"
#include "whois/Referral.h"

namespace {

// Feeds whois replies to FindReferralHost and IsDomainRecord and checks what they read out of
// them. Rows come from the INSTANTIATE_TEST_SUITE_P tables; gtest runs a suite's TEST_P body once
// for each row, and GetParam() hands the body its row. Hand-written replies pin down single rules,
// stored replies of real servers confirm them on whole texts, and the last suite asks only whether
// a reply is a domain's record. The suites share no changing state, so a row can be added or moved
// without touching the others.
struct ReferralCase {
    // Not read by the test body. gtest needs the names CaseName() returns to be unique within a
    // suite and made of letters, digits and underscores, so keep new names to that form.
    const char* name;
    std::string reply;
    // No host and an empty host are different results: "Whois Server: \r\nmore\n" has a marker
    // with nothing after it, and the row EmptyHost expects nothing there, not "".
    std::optional<std::string> host;  // nothing: no referral
};

class FindReferral : public testing::TestWithParam<ReferralCase> {};

TEST_P(FindReferral, HostOrNone) {
    // The result is a view that owns no characters. The row lives as long as the test, so a view
    // into its reply stays valid for the checks below.
    const std::optional<std::string_view> found = FindReferralHost(GetParam().reply);
    if (GetParam().host) {
        // Has to be an ASSERT: it leaves the test when no host was found, since dereferencing the
        // empty optional in the next check would be undefined behaviour.
        ASSERT_TRUE(found.has_value());
        // The comparison is exact, so anything left at the end of the host fails. For
        // "whois.example.com \t\r\n" the result must be the 17 bytes of the name, without the
        // blank, the tab and the carriage return.
        EXPECT_EQ(std::string(*found), *GetParam().host);
    } else {
        // gtest builds this message only when the check fails, which is when a host was found, so
        // the report shows the text that was wrongly accepted.
        EXPECT_FALSE(found.has_value()) << "found \"" << std::string(found.value_or("")) << '"';
    }
}

const std::string k254(254, 'a');

INSTANTIATE_TEST_SUITE_P(
    Referral, FindReferral,
    testing::Values(
        ReferralCase{"RootForm",
                     "refer: com\n\nwhois:        whois.reg.example\n\nstatus: ACTIVE\n",
                     "whois.reg.example"},
        ReferralCase{"ThinRegistryForm", "   Whois Server: whois.registrar.example\n",
                     "whois.registrar.example"},
        ReferralCase{"LongerLabelEndingInTheWords", "Registrar Whois Server: whois.r.example\n",
                     "whois.r.example"},
        ReferralCase{"BothMarkersRootWinsWhereverItStands",
                     "Whois Server: first.example\nwhois:        second.example\n",
                     "second.example"},
        ReferralCase{"FirstOccurrenceOfAMarker",
                     "whois:        one.example\nwhois:        two.example\n", "one.example"},
        ReferralCase{"TodaysRegistryForm", "   Registrar WHOIS Server: whois.markmonitor.com\r\n",
                     "whois.markmonitor.com"},
        ReferralCase{"OlderMarkerBeatsTodaysForm",
                     "Registrar WHOIS Server: new.example\r\nWhois Server: old.example\r\n",
                     "old.example"},
        ReferralCase{"OtherCaseIsNoReferral", "WHOIS SERVER: whois.example.com\n", std::nullopt},
        ReferralCase{"RootMarkerWithFewerBlanks", "whois:       x.example\n", std::nullopt},
        ReferralCase{"NoMarker", "No match for \"EXAMPLE.COM\".\r\n", std::nullopt},
        ReferralCase{"EmptyReply", "", std::nullopt},
        ReferralCase{"TrailingCarriageReturnBlanksAndTabs",
                     "Whois Server: whois.example.com \t\r\n", "whois.example.com"},
        ReferralCase{"NoLineFeedRunsToTheEnd", "Whois Server: whois.example.com",
                     "whois.example.com"},
        ReferralCase{"NoLineFeedButCarriageReturn", "Whois Server: whois.example.com\r",
                     "whois.example.com"},
        ReferralCase{"EmptyHost", "Whois Server: \r\nmore\n", std::nullopt},
        ReferralCase{"MarkerAtVeryEnd", "Whois Server: ", std::nullopt},
        ReferralCase{"NotDefined", "Whois Server: not defined\n", std::nullopt},
        ReferralCase{"UrlNotAHost", "Whois Server: whois.example.com/\n", std::nullopt},
        ReferralCase{"SchemeNotAHost", "whois:        whois://whois.example.com\n", std::nullopt},
        ReferralCase{"LeadingBlankNotCutAway", "Whois Server:  whois.example.com\n", std::nullopt},
        ReferralCase{"HostOf254Bytes", "Whois Server: " + k254 + "\n", k254},
        ReferralCase{"HostOf255Bytes", "Whois Server: " + k254 + "a\n", std::nullopt},
        ReferralCase{"HostOf300BytesWithoutLineFeed", "Whois Server: " + std::string(300, 'b'),
                     std::nullopt},
        ReferralCase{"InvalidFirstMarkerDecides",
                     "whois:        not a host\nWhois Server: whois.example.com\n", std::nullopt},
        ReferralCase{"HyphensAndDigits", "Whois Server: whois-1.nic-2.example\n",
                     "whois-1.nic-2.example"},
        ReferralCase{"UnderscoreNotAHostRoot", "whois:        whois_1.example\n", std::nullopt},
        ReferralCase{"UnderscoreNotAHostThin", "Whois Server: whois_1.example\n", std::nullopt},
        ReferralCase{"UnderscoreNotAHostRegistrar", "Registrar WHOIS Server: who_is.example\r\n",
                     std::nullopt},
        ReferralCase{"UnderscoreNotAHostArin", "ReferralServer: whois://whois_1.example\n",
                     std::nullopt},
        ReferralCase{"ArinOneBlank", "NetName: X\nReferralServer: whois://whois.apnic.net\n\n",
                     "whois.apnic.net"},
        ReferralCase{"ArinTwoBlanksCrlf",
                     "NetName: X\r\nReferralServer:  whois://whois.ripe.net\r\n", "whois.ripe.net"},
        ReferralCase{"ArinTabAndTrailingBlanks", "ReferralServer:\twhois://whois.lacnic.net \r\n",
                     "whois.lacnic.net"},
        ReferralCase{"ArinAtTheVeryEndWithoutLineFeed",
                     "x\nReferralServer: whois://whois.afrinic.net", "whois.afrinic.net"},
        ReferralCase{"ArinWhoisPort", "ReferralServer: whois://whois.apnic.net:43\n",
                     "whois.apnic.net"},
        ReferralCase{"ArinOtherPortNotFollowed", "ReferralServer: whois://whois.apnic.net:4321\n",
                     std::nullopt},
        ReferralCase{"ArinPortOnlyNotFollowed", "ReferralServer: whois://:43\n", std::nullopt},
        ReferralCase{"ArinRwhoisNotFollowed", "ReferralServer: rwhois://rwhois.example.net:4321/\n",
                     std::nullopt},
        ReferralCase{"ArinRwhoisOnWhoisPortNotFollowed",
                     "ReferralServer: rwhois://rwhois.example.net:43\n", std::nullopt},
        ReferralCase{"ArinNoBlankNotFollowed", "ReferralServer:whois://whois.apnic.net\n",
                     std::nullopt},
        ReferralCase{"ArinBareHostNotFollowed", "ReferralServer: whois.apnic.net\n", std::nullopt},
        ReferralCase{"ArinTrailingSlashNotAHost", "ReferralServer: whois://whois.apnic.net/\n",
                     std::nullopt},
        ReferralCase{"ArinLabelInsideALineNotFollowed",
                     "Comment: see ReferralServer: whois://whois.apnic.net\n", std::nullopt},
        ReferralCase{"ArinLabelInOtherCaseNotFollowed", "referralserver: whois://whois.apnic.net\n",
                     std::nullopt},
        ReferralCase{"ArinFirstLineDecides",
                     "ReferralServer: rwhois://rwhois.example.net:4321\n"
                     "ReferralServer: whois://whois.apnic.net\n",
                     std::nullopt},
        ReferralCase{"ArinHostOf254Bytes", "ReferralServer: whois://" + k254 + ":43\n", k254},
        ReferralCase{"ArinHostOf255Bytes", "ReferralServer: whois://" + k254 + "a\n", std::nullopt},
        ReferralCase{"ArinSoughtOnlyWithoutAMarker",
                     "ReferralServer: whois://whois.apnic.net\nWhois Server: whois.example.com\n",
                     "whois.example.com"},
        ReferralCase{"ArinNotSoughtAfterAnInvalidMarker",
                     "Whois Server: not defined\nReferralServer: whois://whois.apnic.net\n",
                     std::nullopt},
        // A host is followed only as a name whose last label has a letter, or
        // as a plain dotted quad: every other spelling the resolver reads as
        // an address, and localhost, would lead somewhere else than it says.
        ReferralCase{"DottedQuad", "whois:        192.0.2.1\n", "192.0.2.1"},
        ReferralCase{"DottedQuadWithZeros", "Whois Server: 10.0.0.0\r\n", "10.0.0.0"},
        ReferralCase{"DottedQuadAtTheTop", "Whois Server: 255.255.255.255\r\n", "255.255.255.255"},
        ReferralCase{"NameEndingInADot", "Whois Server: whois.example.com.\r\n",
                     "whois.example.com."},
        ReferralCase{"LastLabelOfLettersAndDigits", "Whois Server: whois.nic.4u2\r\n",
                     "whois.nic.4u2"},
        ReferralCase{"LocalhostInsideAName", "Whois Server: localhost.example.com\r\n",
                     "localhost.example.com"},
        ReferralCase{"OneDecimalNumber", "whois:        2130706433\n", std::nullopt},
        ReferralCase{"HexAndShortForm", "whois:        0x7f.1\n", std::nullopt},
        ReferralCase{"OctalPart", "whois:        0177.0.0.1\n", std::nullopt},
        ReferralCase{"HexLastLabel", "Whois Server: 0x7f.0.0.0x1\r\n", std::nullopt},
        ReferralCase{"HexLastLabelInCapitals", "Whois Server: 127.0.0.0XA\r\n", std::nullopt},
        ReferralCase{"ThreeNumbers", "Whois Server: 127.0.1\r\n", std::nullopt},
        ReferralCase{"FiveNumbers", "Whois Server: 1.2.3.4.5\r\n", std::nullopt},
        ReferralCase{"LeadingZero", "Whois Server: 127.0.0.01\r\n", std::nullopt},
        ReferralCase{"NumberPast255", "Whois Server: 192.0.2.256\r\n", std::nullopt},
        ReferralCase{"DottedQuadEndingInADot", "Whois Server: 192.0.2.1.\r\n", std::nullopt},
        ReferralCase{"EmptyPart", "Whois Server: 192..2.1\r\n", std::nullopt},
        ReferralCase{"OnlyADot", "Whois Server: .\r\n", std::nullopt},
        ReferralCase{"Localhost", "whois:        localhost\n", std::nullopt},
        ReferralCase{"LocalhostInCapitals", "Whois Server: LocalHost\r\n", std::nullopt},
        ReferralCase{"LocalhostEndingInADot", "Whois Server: localhost.\r\n", std::nullopt},
        ReferralCase{"NameUnderLocalhost", "Whois Server: whois.localhost\r\n", std::nullopt},
        ReferralCase{"ArinDecimalNumber", "ReferralServer: whois://2130706433\n", std::nullopt},
        ReferralCase{"ArinLocalhostOnWhoisPort", "ReferralServer: whois://localhost:43\n",
                     std::nullopt},
        ReferralCase{"ArinDottedQuad", "ReferralServer: whois://192.0.2.7:43\n", "192.0.2.7"}),
    CaseName());

// A stored reply, named by its file, and the host expected from it. The other markers and remarks
// of a real reply surround the referral here, which the short rows above leave out.
struct RealReplyCase {
    const char* name;
    const char* file;
    std::optional<std::string> host;
};

class RealReplies : public testing::TestWithParam<RealReplyCase> {};

TEST_P(RealReplies, ReferralOfARealReply) {
    // Kept in a local variable because the result is a view: if the temporary string went straight
    // into FindReferralHost, a view into it would dangle once that statement ended.
    const std::string reply = ReadReplyFile(GetParam().file);
    // An empty reply gives no host either, so without this check the row RegistryNotFound would
    // pass on an empty text and prove nothing.
    ASSERT_FALSE(reply.empty()) << GetParam().file;
    const std::optional<std::string_view> found = FindReferralHost(reply);
    // Compares only whether there is a host. As an ASSERT it also guards the dereference of the
    // expected host below: past this line both sides have a value or neither has.
    ASSERT_EQ(found.has_value(), GetParam().host.has_value());
    if (found) {
        EXPECT_EQ(std::string(*found), *GetParam().host);
    }
}

// The first three rows follow one lookup from server to server: the root names the registry, the
// registry names the registrar, and the registrar names itself. FindReferralHost gets only the
// reply and cannot know who sent it, so it returns whois.markmonitor.com in the last step too. A
// caller that follows referrals has to notice the repeated server itself, or it would go on asking
// the same one.
INSTANTIATE_TEST_SUITE_P(
    Referral, RealReplies,
    testing::Values(
        RealReplyCase{"RootNamesRegistry", "iana_com-tld-query_2017.txt", "whois.verisign-grs.com"},
        RealReplyCase{"RegistryNamesRegistrar", "verisign_com_registered_google_2020_crlf.txt",
                      "whois.markmonitor.com"},
        RealReplyCase{"RegistrarNamesItself", "registrar_markmonitor_google.com_2017.txt",
                      "whois.markmonitor.com"},
        RealReplyCase{"RegistryNotFound", "verisign_com_notfound_2020_crlf.txt", std::nullopt},
        RealReplyCase{"ArinNamesApnic", "arin_ip_144_referral-apnic_2014.txt", "whois.apnic.net"}),
    CaseName());

// A reply and whether IsDomainRecord must take it for a domain's record. The reply is a
// std::string so that a row can hold either a literal or the whole text of a file.
struct RecordCase {
    const char* name;
    std::string reply;
    bool isRecord;
};

class DomainRecord : public testing::TestWithParam<RecordCase> {};

// A thin registry's record of a registered domain, which leaves the lookup
// to the registrar, against a reply that says the name is free.
TEST_P(DomainRecord, IsToldFromOtherReplies) {
    // The rows ask for the label "Domain Name:" in this very case at the start of a line, with
    // nothing but blanks or tabs before it. One occurrence inside a line must not end the search:
    // in InsideALineThenAtItsStart the first stands behind "% a" and does not count, but the one
    // on the second line does.
    EXPECT_EQ(IsDomainRecord(GetParam().reply), GetParam().isRecord);
}

// The two files are read while gtest builds the rows, before any test body runs. InsideALine
// matters most for the negative side: a notice that merely mentions the label must not make a free
// name look registered.
INSTANTIATE_TEST_SUITE_P(
    Referral, DomainRecord,
    testing::Values(
        RecordCase{"Registered", ReadReplyFile("verisign_com_registered_google_2020_crlf.txt"),
                   true},
        RecordCase{"NotRegistered", ReadReplyFile("verisign_com_notfound_2020_crlf.txt"), false},
        RecordCase{"FirstLineWithoutBlanks", "Domain Name: EXAMPLE.COM\r\n", true},
        RecordCase{"AfterOtherLines", "% notice\n\tDomain Name: EXAMPLE.COM\n", true},
        RecordCase{"InsideALine", "% No match. Domain Name: is what we looked for\n", false},
        RecordCase{"InsideALineThenAtItsStart",
                   "% a Domain Name: here\n   Domain Name: EXAMPLE.COM\n", true},
        RecordCase{"OtherCase", "   domain name: EXAMPLE.COM\n", false},
        RecordCase{"Empty", "", false}),
    CaseName());

}  // namespace
