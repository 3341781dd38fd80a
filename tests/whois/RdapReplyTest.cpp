// RDAP replies turned into lines: the real replies of registries, registrars
// and address registries, small replies for each kind of member, the link to
// the registrar's record, and error titles.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CaseName.h"
#include "RdapClockScope.h"
#include "RdapSamples.h"
#include "whois/rdap/RdapReply.h"

namespace {

using Lines = std::vector<std::string>;

// The paths listed under "Other members:", in order.
Lines OtherMemberPaths(const Lines& lines) {
    // The result is empty both when the reply has no such section and when nothing follows its
    // heading. A caller that expects no unknown members compares it with an empty list.
    Lines paths;
    // Once the heading has been seen the flag stays on to the end of the reply. The helper thus
    // relies on this section coming last: a block printed after it would be read as more paths.
    bool inSection = false;
    for (const std::string& line : lines) {
        if (inSection) {
            // A path ends at the first ": ", so "records[1].x: 1" gives "records[1].x". A line
            // without that mark is kept whole, because find returns npos and substr then takes
            // everything.
            paths.push_back(line.substr(0, line.find(": ")));
        }
        // Set after the push above, so the heading itself is not taken for a path. Moving this
        // step before the test would put "Other members:" at the head of the result.
        inSection = inSection || line == "Other members:";
    }
    return paths;
}

// The expected rendering of a reply, kept under tests/whois/rdap-golden by
// the sample's file name and read by eye when it changes.
Lines GoldenLines(const std::string& sample) {
    // Drops the folder part, so a handmade sample "../rdap-handmade/autnum-as64496" looks for
    // "autnum-as64496.txt". Without a slash rfind gives npos, and adding 1 wraps to 0, which keeps
    // the whole name. Samples in different folders therefore need different file names, or they
    // would share one golden file.
    const std::string name = sample.substr(sample.rfind('/') + 1);
    // Binary mode keeps the bytes as they are stored. On Windows text mode would turn "\r\n" into
    // "\n"; here a golden file saved with such line ends differs from the rendering at its first
    // line.
    std::ifstream file(std::string(TARNBY_RDAP_GOLDEN_DIR) + "/" + name + ".txt", std::ios::binary);
    // An ASSERT cannot stand here, since it returns without a value and this function returns
    // lines. A missing file is recorded as a failure and the function goes on with an empty list,
    // so the comparison that follows fails as well.
    EXPECT_TRUE(file.good()) << "missing golden file for " << sample;
    Lines lines;
    // getline removes the "\n" and gives no extra line for the one that ends the file. Blank lines
    // between blocks come back as empty strings, which is how the renderer's own lines hold them.
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The first place two renderings part, for a message that shows it.
std::string FirstDifference(const Lines& actual, const Lines& expected) {
    for (std::size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        const std::string got = i < actual.size() ? actual[i] : "(no line)";
        const std::string want = i < expected.size() ? expected[i] : "(no line)";
        if (got != want) {
            // Counts from 1, as an editor does, so the number can be looked up directly in the
            // golden file.
            return "line " + std::to_string(i + 1) + ": got \"" + got + "\", expected \"" + want +
                   "\"";
        }
    }
    // An empty result means that the two renderings are equal. Callers compare it with "" and so
    // get a single differing line in the failure message instead of two whole replies.
    return "";
}

// The replies written for the tests, beside the real ones.
#define HANDMADE "../rdap-handmade/"

struct SampleCase {
    // Becomes part of the test's name through the generator passed to INSTANTIATE_TEST_SUITE_P.
    // Googletest takes letters, digits and underscores there and needs each name to be unique
    // within its instantiation.
    const char* name;
    // The extension is left off because the same base name also leads to the golden file, which
    // ends in ".txt". The path may climb out of the sample folder, as the handmade cases do.
    const char* sample;  // file name without ".json"
    // The link to the registrar's own record that the reply should yield, or nullopt where it
    // should yield none. ReadsClean uses this struct too but does not look at this member.
    std::optional<std::string> registrarUrl;
};

// The golden files were read on one day: whether a domain has expired is
// told against it.
class RealReply : public testing::TestWithParam<SampleCase> {
    // Googletest builds a new fixture for each test, so this member is in place before the body
    // renders anything and is gone after it. Texts such as "expired 1418 days ago" depend on the
    // day; without the scope they would change from one day to the next.
    RdapClockScope m_clock{kGoldenDay};
};

TEST_P(RealReply, RendersAsItsGoldenFile) {
    // Goes through the same entry point for each kind of object: domain, network, autnum, entity,
    // name server and error body. The renderer has to tell them apart from the text alone, as the
    // test passes no hint.
    const std::optional<RdapReply> reply =
        RenderRdapReply(ReadRdapSample(std::string(GetParam().sample) + ".json"));
    // Ends the test here when nothing was rendered; the lines below dereference the optional,
    // which must not be done while it is empty.
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(FirstDifference(reply->lines, GoldenLines(GetParam().sample)), "");
    // The link is held beside the lines and not in the golden file, so a change to how it is
    // chosen shows up here even when the text stays the same.
    EXPECT_EQ(reply->registrarUrl, GetParam().registrarUrl);
    ExpectSingleLines(reply->lines);
}

// The value with every object's members in the opposite order.
nlohmann::ordered_json Reversed(const nlohmann::ordered_json& value) {
    // Lists keep their order, because the order of items such as name servers belongs to the data
    // and shows in the output. Only the objects inside them are turned round. For example
    // {"a":1,"b":[{"c":2,"d":3}]} becomes {"b":[{"d":3,"c":2}],"a":1}.
    if (value.is_array()) {
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (const auto& item : value) {
            items.push_back(Reversed(item));
        }
        return items;
    }
    // Text, numbers, booleans and null have no members to turn, so they end the recursion and are
    // returned as they are.
    if (!value.is_object()) {
        return value;
    }
    // The members are gathered in a vector first so that they can be walked from the back. Each
    // value is already reversed when it goes in, which carries the change down to every depth.
    std::vector<std::pair<std::string, nlohmann::ordered_json>> members;
    for (const auto& [key, member] : value.items()) {
        members.emplace_back(key, Reversed(member));
    }
    // Has to be the ordered kind of JSON: it keeps members in the order they were inserted. The
    // library's default kind sorts them by key, which would undo the reversal and leave this test
    // comparing two equal inputs.
    nlohmann::ordered_json reversed = nlohmann::ordered_json::object();
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        // Each key is new to the object at this point, so the assignment appends it at the end.
        // That is what makes the last member come out first.
        reversed[it->first] = it->second;
    }
    return reversed;
}

// The key facts lead whatever order the server wrote its members in; only
// the list of members the renderer does not know follows the reply's order.
TEST_P(RealReply, OrderDoesNotDependOnTheMembersOrder) {
    // Both renderings start from this one text, so the order of members is what sets them apart. A
    // sample that is not valid JSON makes parse throw, which googletest reports as a failure of
    // the test.
    const std::string body = ReadRdapSample(std::string(GetParam().sample) + ".json");
    const std::optional<RdapReply> reply = RenderRdapReply(body);
    // The reversed value is written back to text because the renderer takes a body as it came from
    // a server and does its own parsing.
    const std::optional<RdapReply> reversed =
        RenderRdapReply(Reversed(nlohmann::ordered_json::parse(body)).dump());
    ASSERT_TRUE(reply.has_value());
    ASSERT_TRUE(reversed.has_value());
    // Cuts a rendering before the heading of unknown members. When there is no such heading, find
    // returns the end and the whole reply is compared. A blank line ahead of the heading stays in,
    // so both renderings must have it or lack it alike.
    const auto known = [](const Lines& lines) {
        return Lines(lines.begin(), std::find(lines.begin(), lines.end(), "Other members:"));
    };
    EXPECT_EQ(FirstDifference(known(reversed->lines), known(reply->lines)), "");
}

// Each case runs through both tests of the fixture, so a new one needs a sample and a golden file.
// HANDMADE is a string literal that the compiler joins to the literal after it, which is why no
// operator stands between them. Just one case expects a link: the registry's reply for google.com,
// whose registrar keeps a record of its own. The registrar's reply for the same name expects none.
INSTANTIATE_TEST_SUITE_P(
    RdapReply, RealReply,
    testing::Values(
        SampleCase{"VerisignRegistry", "verisign-domain-google.com",
                   "https://rdap.markmonitor.com/rdap/domain/GOOGLE.COM"},
        SampleCase{"MarkMonitorRegistrar", "markmonitor-domain-google.com", std::nullopt},
        SampleCase{"NicFrWithUtf8AndTwoRegistrars", "nicfr-domain-airport.fr", std::nullopt},
        SampleCase{"NicCzWithNonStandardMember", "niccz-domain-example.cz", std::nullopt},
        SampleCase{"ArinIpNetwork", "arin-ip-8.8.8.8", std::nullopt},
        SampleCase{"CentralNicErrorBody", "centralnic-error-404", std::nullopt},
        SampleCase{"AfrinicAutnumCityIsNoCountry", "afrinic-autnum-37271", std::nullopt},
        SampleCase{"RipeAutnumOrganisationHoldsIt", "ripe-autnum-205697", std::nullopt},
        SampleCase{"NamecheapTopLevelAbuseAndZonelessDates", "namecheap-domain-bitcoin.org",
                   std::nullopt},
        SampleCase{"NicFrSecureDnsAndUntitledRemarks", "nicfr-domain-afnic.fr", std::nullopt},
        SampleCase{"UniregistryEntityEvents", "uniregistry-domain-microsoft.click", std::nullopt},
        SampleCase{"ArinEntityWithItsNetworks", "arin-entity-GOVI", std::nullopt},
        SampleCase{"HandmadeAutnum", HANDMADE "autnum-as64496", std::nullopt},
        SampleCase{"HandmadeNameServer", HANDMADE "nameserver-ns1.example.net", std::nullopt}),
    CaseName());

// Every real reply reads clean: no JSON text, no protocol plumbing, no
// "vCard" label, no fax number shown as a phone, no database update glued
// to a role.
class ReadsClean : public testing::TestWithParam<SampleCase> {
    // These checks do not look at day counts. The fixed day keeps a line quoted in a failure
    // message the same from run to run.
    RdapClockScope m_clock{kGoldenDay};
};

TEST_P(ReadsClean, ByTheReadersRules) {
    const std::optional<RdapReply> reply =
        RenderRdapReply(ReadRdapSample(std::string(GetParam().sample) + ".json"));
    ASSERT_TRUE(reply.has_value());
    for (const std::string& line : reply->lines) {
        // Adds the line to the message of any check that fails in this pass of the loop. Without
        // it a failure would show two positions and not the text that broke the rule.
        SCOPED_TRACE(line);
        // A brace followed at once by a quote is how a dumped JSON object begins, and the bracket
        // below does the same for a list of strings. Braces or brackets in ordinary prose, such as
        // a path like "records[1].x", do not match.
        EXPECT_EQ(line.find("{\""), std::string::npos);
        EXPECT_EQ(line.find("[\""), std::string::npos);
        EXPECT_EQ(line.find("rdapConformance"), std::string::npos);
        EXPECT_EQ(line.find("vCard"), std::string::npos);
        // The two fax checks cover the two ways a number can be mislabelled: a phone without a
        // type whose value still carries "fax:", and a phone whose type list starts with fax. The
        // right form is a label of its own, as in "Registrant Fax (work)".
        EXPECT_EQ(line.find("Phone: fax:"), std::string::npos);
        EXPECT_EQ(line.find("Phone (fax"), std::string::npos);
        // The blank at the front matters. The database date has a rightful line that begins with
        // these words, and that line passes; a match needs something ahead of them on the same
        // line, such as the label of a role.
        EXPECT_EQ(line.find(" Last update of RDAP database"), std::string::npos);
    }
}

// The empty braces leave the link unset, as this suite does not check it. The search reply appears
// here although it has no golden case; the handmade replies are left out, since the rules are
// about what real servers send.
INSTANTIATE_TEST_SUITE_P(
    RdapReply, ReadsClean,
    testing::Values(SampleCase{"Verisign", "verisign-domain-google.com", {}},
                    SampleCase{"MarkMonitor", "markmonitor-domain-google.com", {}},
                    SampleCase{"NicFrAirport", "nicfr-domain-airport.fr", {}},
                    SampleCase{"NicCz", "niccz-domain-example.cz", {}},
                    SampleCase{"ArinIp", "arin-ip-8.8.8.8", {}},
                    SampleCase{"CentralNic", "centralnic-error-404", {}},
                    SampleCase{"ArinSearch", "arin-domains-search-ns1.arin.net", {}},
                    SampleCase{"Afrinic", "afrinic-autnum-37271", {}},
                    SampleCase{"Ripe", "ripe-autnum-205697", {}},
                    SampleCase{"Namecheap", "namecheap-domain-bitcoin.org", {}},
                    SampleCase{"NicFrAfnic", "nicfr-domain-afnic.fr", {}},
                    SampleCase{"Uniregistry", "uniregistry-domain-microsoft.click", {}},
                    SampleCase{"ArinEntity", "arin-entity-GOVI", {}}),
    CaseName());

// What a reader looks for first, said once more without the golden files:
// the facts in their order, ahead of the first contact's block.
struct KeyFactsCase {
    const char* name;
    const char* sample;
    // Must be the complete block, not a selection: the test compares for equality, so a line that
    // is added, lost or moved fails the case.
    Lines keyFacts;  // the reply's first lines, up to its first blank line
};

class KeyFacts : public testing::TestWithParam<KeyFactsCase> {
    RdapClockScope m_clock{kGoldenDay};
};

TEST_P(KeyFacts, LeadTheReply) {
    const std::optional<RdapReply> reply =
        RenderRdapReply(ReadRdapSample(std::string(GetParam().sample) + ".json"));
    ASSERT_TRUE(reply.has_value());
    // Takes the lines up to the first empty one, which ends the block of key facts. If a reply has
    // no empty line, find returns the end and the whole reply counts as the head.
    const Lines head(reply->lines.begin(), std::find(reply->lines.begin(), reply->lines.end(), ""));
    EXPECT_EQ(head, GetParam().keyFacts);
}

// The day counts come from the same fixed day: one date lies behind it ("expired 1418 days ago")
// and one ahead ("in 637 days"). Moving kGoldenDay changes both texts, and the golden files with
// them. The order differs by object: a domain gives its dates before the registrar, while a
// network gives the holder and the abuse contact first and its dates after them. The long abuse
// remark is two literals joined into one line, so no comma belongs between them.
INSTANTIATE_TEST_SUITE_P(
    RdapReply, KeyFacts,
    testing::Values(
        KeyFactsCase{"NicFrNameFirst",
                     "nicfr-domain-airport.fr",
                     {"Domain Name: airport.fr", "Domain Handle: DOM000000001670-FRNIC",
                      "Domain Status: inactive", "Registration Date: 2016-01-27 00:33:10 UTC",
                      "Expiration Date: 2023-01-27 00:33:10 UTC (expired 1418 days ago)",
                      "Last Changed Date: 2022-01-27 00:35:28 UTC", "Registrar: EXCEPTIONNEL",
                      "Registrar IANA ID: 82909", "Other Registrar: PG (inactive)",
                      "Registrant Name: Ano Nymous"}},
        KeyFactsCase{"MarkMonitorRegistrarBeforeContacts",
                     "markmonitor-domain-google.com",
                     {"Domain Name: google.com",
                      "Domain Handle: 2138514_DOMAIN_COM-VRSN",
                      "Domain Status: client update prohibited (clientUpdateProhibited)",
                      "Domain Status: client transfer prohibited (clientTransferProhibited)",
                      "Domain Status: client delete prohibited (clientDeleteProhibited)",
                      "Domain Status: server update prohibited (serverUpdateProhibited)",
                      "Domain Status: server transfer prohibited (serverTransferProhibited)",
                      "Domain Status: server delete prohibited (serverDeleteProhibited)",
                      "Registration Date: 1997-09-15 07:00:00 UTC",
                      "Expiration Date: 2028-09-13 07:00:00 UTC (in 637 days)",
                      "Last Update Date: 2019-09-09 15:39:04 UTC",
                      "Registrar: MarkMonitor Inc.",
                      "Registrar IANA ID: 292",
                      "Registrar Abuse Contact Email: abusecomplaints@markmonitor.com",
                      "Registrar Abuse Contact Phone (voice): +1.2086851750",
                      "Registrant Organization: Google LLC",
                      "Registrant State/Province: CA",
                      "Registrant Country: US",
                      "Registrant Contact Form: https://domains.markmonitor.com/whois/",
                      "Name Server: ns1.google.com",
                      "Name Server: ns2.google.com",
                      "Name Server: ns3.google.com",
                      "Name Server: ns4.google.com",
                      "DNSSEC: unsigned",
                      "Whois Server: whois.markmonitor.com"}},
        KeyFactsCase{
            "ArinNetworkRangeAndAbuseFirst",
            "arin-ip-8.8.8.8",
            {"Network Range: 8.8.8.0 - 8.8.8.255",
             "Network CIDR: 8.8.8.0/24",
             "Network Name: LVLT-GOGL-8-8-8",
             "Network Handle: NET-8-8-8-0-1",
             "Network Type: ALLOCATION",
             "Network Parent Handle: NET-8-0-0-0-1",
             "Network IP Version: v4",
             "Network Status: active",
             "Registrant Name: Google LLC",
             "Registrant Country: United States",
             "Registrant Kind: org",
             "Abuse Contact Name: Abuse",
             "Abuse Contact Organization: Abuse",
             "Abuse Contact Email: network-abuse@google.com",
             "Abuse Contact Phone (work, voice): +1-650-253-0000",
             "Abuse Contact Remark: Registration Comments",
             "Abuse Contact Remark: Unvalidated POC - ARIN has attempted to validate the data for "
             "this POC, but has received no response from the POC since 2019-10-24",
             "Registration Date: 2014-03-14 20:52:05 UTC",
             "Last Changed Date: 2014-03-14 20:52:05 UTC",
             "Whois Server: whois.arin.net"}}),
    CaseName());

// What a support desk acts on comes first in every domain reply: the name,
// status, dates, the acting registrar with its abuse contact, the holder,
// the name servers and DNSSEC, all within the first 25 lines.
struct DomainFactsCase {
    const char* name;
    const char* sample;
    // Other lines may stand between these, unlike the key facts above, which have to match as one
    // unbroken block. A case can therefore name just the facts it is about.
    Lines facts;  // each among the first 25 lines, in this order
};

class DomainFacts : public testing::TestWithParam<DomainFactsCase> {
    // Set for the same reason as in the other fixtures that render real replies: an expiration
    // date with a time zone carries a day count.
    RdapClockScope m_clock{kGoldenDay};
};

TEST_P(DomainFacts, FitInTheFirst25Lines) {
    const std::optional<RdapReply> reply =
        RenderRdapReply(ReadRdapSample(std::string(GetParam().sample) + ".json"));
    ASSERT_TRUE(reply.has_value());
    // The count is capped at the size of the reply, because moving the iterator past the end of a
    // shorter one would be undefined. The type is spelled out for std::min since 25 is an int and
    // size() is unsigned, and the template needs both to be the same.
    const Lines head(reply->lines.begin(),
                     reply->lines.begin() + static_cast<std::ptrdiff_t>(
                                                std::min<std::size_t>(25, reply->lines.size())));
    EXPECT_TRUE(ContainsInOrder(head, GetParam().facts));
}

// The cases differ in where a server puts a fact, while the expected lines keep one form. An
// expiration date without a time zone is shown as sent, with a note and no day count, since the
// instant is not known. In the line of DS data the numbers are the key tag, the algorithm and the
// digest type, the last two with their names in brackets, followed by the digest.
INSTANTIATE_TEST_SUITE_P(
    RdapReply, DomainFacts,
    testing::Values(
        DomainFactsCase{"Verisign",
                        "verisign-domain-google.com",
                        {"Domain Name: GOOGLE.COM", "Registrar: MarkMonitor Inc.",
                         "Registrar Abuse Contact Email: abusecomplaints@markmonitor.com",
                         "Name Server: NS1.GOOGLE.COM", "DNSSEC: unsigned"}},
        DomainFactsCase{"MarkMonitor",
                        "markmonitor-domain-google.com",
                        {"Domain Name: google.com", "Registrar: MarkMonitor Inc.",
                         "Registrar Abuse Contact Email: abusecomplaints@markmonitor.com",
                         "Registrant Organization: Google LLC", "Name Server: ns1.google.com",
                         "DNSSEC: unsigned"}},
        DomainFactsCase{
            "NamecheapAbuseBesideTheRegistrar",
            "namecheap-domain-bitcoin.org",
            {"Domain Name: bitcoin.org",
             "Expiration Date: 2029-08-18T13:19:55 (time zone not given)",
             "Registrar: NAMECHEAP INC", "Registrar Abuse Contact Phone (voice): +1.6613102107",
             "Registrar Abuse Contact Email: abuse@namecheap.com",
             "Registrant Organization: WhoisGuard, Inc.", "Name Server: dns1.registrar-servers.com",
             "DNSSEC: unsigned"}},
        DomainFactsCase{"NicFrSecureDnsSpelling",
                        "nicfr-domain-afnic.fr",
                        {"Domain Name: afnic.fr", "Registrar: Registry Operations",
                         "Registrant Name: ASS FRANC NOMMAGE INTERNET EN COOP",
                         "Name Server: ns2.nic.fr", "DNSSEC: signedDelegation",
                         "DNSSEC DS Data: 53080 13 (ECDSA P-256/SHA-256) 2 (SHA-256) "
                         "EF2DC0C8CF1FDF2994E8C771E0F871949B83AF41A1BF594B484677F5A85A657B"}},
        DomainFactsCase{"UniregistryAbuseReachOnly",
                        "uniregistry-domain-microsoft.click",
                        {"Domain Name: microsoft.click", "Registrar: MarkMonitor Inc.",
                         "Registrar Abuse Contact Phone (voice): +1.2083895740",
                         "Registrar Abuse Contact Email: abusecomplaints@markmonitor.com",
                         "Registrant Organization: Microsoft Corporation",
                         "Name Server: ns4-08.azure-dns.info", "DNSSEC: unsigned"}},
        DomainFactsCase{"NicCz", "niccz-domain-example.cz", {"Domain Name: example.cz"}},
        DomainFactsCase{"NicFrAirport",
                        "nicfr-domain-airport.fr",
                        {"Domain Name: airport.fr", "Registrar: EXCEPTIONNEL"}}),
    CaseName());

// Each result of a search reads as a reply of its own, its network with its
// range, CIDR and origin AS.
TEST(RdapReply, SearchResultsShowTheirNetworks) {
    // Uses no fixture and thus no fixed day, so the lines checked here must stay free of anything
    // counted from today.
    const std::optional<RdapReply> reply =
        RenderRdapReply(ReadRdapSample("arin-domains-search-ns1.arin.net.json"));
    ASSERT_TRUE(reply.has_value());
    // Follows one result from its domain to its network. The empty string is the blank line
    // between the two blocks, and it is part of the order checked. Inside a result the DNSSEC
    // lines carry the prefix "Domain", which a reply about a single domain does not have.
    EXPECT_TRUE(ContainsInOrder(
        reply->lines, {"Domain Name: 252.149.192.in-addr.arpa.", "Name Server: NS1.ARIN.NET.",
                       "Domain DNSSEC: signedDelegation",
                       "Domain DNSSEC DS Data: 48616 8 (RSA/SHA-256) 2 (SHA-256) "
                       "aac284d67ad1f149f167631e962a2fc4e99e82b059e2eb127165cf33da8f1b0e",
                       "", "Network Range: 192.149.252.0 - 192.149.252.255",
                       "Network CIDR: 192.149.252.0/24", "Network Name: ARIN-CHA-1",
                       "Network Handle: NET-192-149-252-0-1", "Network Origin AS: AS10745"}));
    // The check above follows a single result; this count covers the rest of the list. The number
    // belongs to the stored sample and has to change with it if the sample is ever replaced.
    EXPECT_EQ(
        std::count_if(reply->lines.begin(), reply->lines.end(),
                      [](const std::string& line) { return line.starts_with("Network CIDR: "); }),
        30);
    // An empty list of paths means that the renderer knew every member of this reply, down through
    // the nested networks.
    EXPECT_EQ(OtherMemberPaths(reply->lines), Lines{});
    ExpectSingleLines(reply->lines);
}

// What one entity's summary shows is its own: a registrar before it whose
// abuse contact shows its email and phone among the key facts does not make
// the next entity's show twice.
TEST(RdapReply, SummaryPartsEndWithTheirEntity) {
    // The raw literals join into one JSON text with two search results. The first is a registrar
    // whose nested abuse contact has an email and a phone; the second is a technical contact with
    // the same two kinds of property. A renderer that still remembered the first entity's shown
    // parts while writing the second would get the second one wrong.
    const std::optional<RdapReply> reply = RenderRdapReply(
        R"({"entitySearchResults":[)"
        R"({"objectClassName":"entity","handle":"R1","roles":["registrar"],)"
        R"("vcardArray":["vcard",[["version",{},"text","4.0"],["fn",{},"text","Reg"]]],)"
        R"("entities":[{"objectClassName":"entity","roles":["abuse"],)"
        R"("vcardArray":["vcard",[["version",{},"text","4.0"],["fn",{},"text","Abuse"],)"
        R"(["email",{},"text","a@r.example"],["tel",{},"uri","+2"]]]}]},)"
        R"({"objectClassName":"entity","roles":["technical"],)"
        R"("vcardArray":["vcard",[["version",{},"text","4.0"],["fn",{},"text","Tom"],)"
        R"(["email",{},"text","t@x.example"],["tel",{},"uri","+1"]]]}]})");
    ASSERT_TRUE(reply.has_value());
    // Collects just the lines of the second entity, whose role "technical" is shown as "Tech". The
    // registrar's lines can then change without touching this test.
    Lines tech;
    for (const std::string& line : reply->lines) {
        if (line.starts_with("Tech ")) {
            tech.push_back(line);
        }
    }
    // Equality is what catches a repeated line: a second email or phone would make the list longer
    // than three. A search for the expected lines would still find them and pass.
    EXPECT_EQ(tech, (Lines{"Tech Name: Tom", "Tech Email: t@x.example", "Tech Phone: +1"}));
}

struct RenderCase {
    const char* name;
    // A std::string and not a plain pointer, because one case builds its text at run time around
    // 300 repeated characters to show that a long value is not cut short.
    std::string json;
    // Empty strings are the blank lines between blocks and count like any other line. The order is
    // the renderer's own: a card sent as name, email, phone, organization is expected as name,
    // organization, email, phone.
    Lines lines;  // exactly
};

// Has no fixed clock, unlike the fixtures for real replies. Its cases get by because the
// expiration dates in them are placeholders such as "e", which are shown as sent. A case with a
// real expiration date would need a clock scope here.
class SmallReply : public testing::TestWithParam<RenderCase> {};

TEST_P(SmallReply, RendersExactly) {
    const std::optional<RdapReply> reply = RenderRdapReply(GetParam().json);
    // An object with nothing to show is still a reply: "{}" has to pass this line and then match
    // an empty list of lines. An empty optional is thus kept apart from an empty rendering.
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->lines, GetParam().lines);
}

// Most cases hold one rule each. For unknown values, [{"p":1},{"q":2},3] reads "list of 3 items, 2
// objects (p, q)". An object is summed up by its member names, then a plain value inside it gets a
// line such as "o.handle"; the lists inside it get none. In a card's address the seven parts go by
// position, and an empty part gives no line. Some literals are split after a hex escape, as in
// "b\xc3\xbc" before "cher", because C++ would otherwise read the next letter as another hex
// digit.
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
                   {"DNSSEC: signedDelegation", "DNSSEC Zone Signed: yes",
                    "DNSSEC Max Signature Life: 604800",
                    "DNSSEC DS Data: 12345 13 (ECDSA P-256/SHA-256) 2 (SHA-256) AB12",
                    "DNSSEC Key Data: 257 3 13 (ECDSA P-256/SHA-256) AQID"}},
        // A member spelt with other case is the member it means (nic.fr's
        // "secureDns"); where both are sent, the RFC's spelling wins and the
        // other is read as an unknown member.
        RenderCase{"MemberInOtherCase",
                   R"({"secureDns":{"delegationSigned":false}})",
                   {"DNSSEC: unsigned"}},
        RenderCase{
            "RfcSpellingWins",
            R"({"secureDns":{"delegationSigned":false},"secureDNS":{"delegationSigned":true}})",
            {"DNSSEC: signedDelegation", "",
             "Other members:", "secureDns: object with 1 member (delegationSigned)",
             "secureDns.delegationSigned: no"}},
        // vCard names and parameters in any case (RFC 6350): a "Type" of fax
        // is a fax; a structured name says again what "fn" says; a property
        // without a name of ours reads as words.
        RenderCase{
            "VcardNamesInAnyCase",
            R"({"entities":[{"roles":["technical"],"vcardArray":["vcard",[)"
            R"(["FN",{},"text","Bo"],["N",{},"text",["B","Bo","","",""]],)"
            R"(["TEL",{"Type":["fax"]},"uri","fax:+1.2"],["tel",{"TYPE":"voice"},"uri","tel:+1.3"],)"
            R"(["ISO-3166-1-alpha-2",{},"text","SE"],["x-postal-code",{},"text","123"]]]}]})",
            {"Tech Name: Bo", "Tech Fax: +1.2", "Tech Phone (voice): +1.3", "Tech Country Code: SE",
             "Tech Postal Code: 123"}},
        RenderCase{"StructuredNameWithoutFn",
                   R"({"entities":[{"roles":["technical"],"vcardArray":["vcard",[)"
                   R"(["n",{},"text",["Doe","Jo","","",""]]]]}]})",
                   {"Tech Name: Doe, Jo"}},
        // APNIC's history: each entry its dates, then the object as it stood.
        RenderCase{"HistoryRecords",
                   R"({"records":[{"applicableFrom":"2010-01-02T03:04:05Z",)"
                   R"("applicableUntil":"2012-01-02T00:00:00Z","content":{)"
                   R"("objectClassName":"autnum","handle":"AS1","name":"OLD"}},)"
                   R"({"applicableFrom":"2012-01-02T00:00:00Z","content":{)"
                   R"("objectClassName":"autnum","handle":"AS1","name":"NEW"},"x":1}]})",
                   {"History Entry: from 2010-01-02 03:04:05 UTC until 2012-01-02 00:00:00 UTC",
                    "Autnum Handle: AS1", "Autnum Name: OLD", "",
                    "History Entry: from 2012-01-02 00:00:00 UTC (current)", "Autnum Handle: AS1",
                    "Autnum Name: NEW", "", "Other members:", "records[1].x: 1"}},
        // RIPE withholds fields of its entities by RFC 9537 too.
        RenderCase{"RedactionsOfAnEntity",
                   R"({"entities":[{"roles":["technical"],"handle":"T",)"
                   R"("redacted":[{"name":{"type":"Tech Email"},"method":"removal",)"
                   R"("reason":{"description":"Personal data"}}]}]})",
                   {"Tech Handle: T", "Tech Email: redacted (Personal data)"}},
        RenderCase{"Redactions",
                   R"({"redacted":[{"name":{"type":"Registrant Phone"},"prePath":"$.x",)"
                   R"("method":"removal","reason":{"type":"Server policy"}},)"
                   R"({"name":{"description":"Registrant Name"},"method":"emptyValue"}]})",
                   {"Registrant Phone: redacted (Server policy)", "Registrant Name: redacted"}},
        // Servers from before the redaction extension wrote a placeholder
        // where the value was.
        RenderCase{
            "PlaceholderTextsReadAsRedacted",
            R"({"entities":[{"roles":["registrant"],"vcardArray":["vcard",[)"
            R"(["fn",{},"text","REDACTED FOR PRIVACY"],)"
            R"(["email",{},"text","Redacted | EU Data Subject"],)"
            R"(["tel",{},"text","Redacted"],["org",{},"text","Redactor Ltd"]]],)"
            R"("remarks":[{"title":"REDACTED FOR PRIVACY",)"
            R"("type":"object truncated due to authorization"}]}]})",
            {"Registrant Name: redacted (for privacy)", "Registrant Organization: Redactor Ltd",
             "Registrant Email: redacted (EU Data Subject)", "Registrant Phone: redacted",
             "Registrant: some fields redacted (for privacy; object truncated due to "
             "authorization)"}},
        RenderCase{"ContactCard",
                   R"({"entities":[{"roles":["registrant"],"vcardArray":["vcard",[)"
                   R"(["version",{},"text","4.0"],["fn",{},"text","Ann Example"],)"
                   R"(["org",{},"text","Example Ltd"],)"
                   R"(["adr",{"cc":"GB"},"text",["","Unit 2",["1 High St","Floor 3"],"London","",)"
                   R"("N1 1AA","United Kingdom"]],)"
                   R"(["email",{},"text","ann@example.org"],)"
                   R"(["tel",{"type":["fax","work"]},"uri","tel:+44.2000"],)"
                   R"(["tel",{"type":"voice"},"uri","tel:+44.1000"],)"
                   R"(["tel",{},"text","+44.3000"]]]}]})",
                   {"Registrant Name: Ann Example", "Registrant Organization: Example Ltd",
                    "Registrant Extended Address: Unit 2", "Registrant Street: 1 High St, Floor 3",
                    "Registrant City: London", "Registrant Postal Code: N1 1AA",
                    "Registrant Country: United Kingdom", "Registrant Country Code: GB",
                    "Registrant Email: ann@example.org", "Registrant Fax (work): +44.2000",
                    "Registrant Phone (voice): +44.1000", "Registrant Phone: +44.3000"}},
        RenderCase{"EventsWithActorsAndUnknownActions",
                   R"({"events":[{"eventAction":"transfer","eventDate":"2020-01-02",)"
                   R"("eventActor":"REG-1"},{"eventAction":"custom thing","eventDate":"d"}]})",
                   {"Transfer Date: 2020-01-02 by REG-1", "Custom thing: d"}},
        RenderCase{"ControlCharactersNeverBreakALine",
                   R"({"handle":"a\u0000b\tc","notices":[{"title":"T\r\nX",)"
                   R"("description":["one\ntwo\r\nthree"]}]})",
                   {"Handle: a b c", "", "Notice: T  X", "one", "two", "three"}},
        RenderCase{
            "UnknownMembersListedAtTheEnd",
            R"({"objectClassName":"domain","x_custom":{"a":[1,2]},"ldhName":"a.example"})",
            {"Domain Name: a.example", "", "Other members:", "x_custom: object with 1 member (a)"}},
        // What a reader does not know is read to it, never dumped as JSON:
        // plain values as they are, an object by its members, one level down.
        RenderCase{"UnknownValuesReadable",
                   R"({"s":"t","n":5,"b":true,"z":null,"l":["a",1],"e":[],)"
                   R"("o":{"handle":"NSS:1","nameservers":[{}],"events":[]},)"
                   R"("ol":[{"p":1},{"q":2},3]})",
                   {"Other members:", "s: t", "n: 5", "b: yes", "z: (none)", "l: a, 1",
                    "e: empty list", "o: object with 3 members (handle, nameservers, events)",
                    "o.handle: NSS:1", "ol: list of 3 items, 2 objects (p, q)"}},
        RenderCase{"LongUnknownValueWhole",
                   R"({"x":")" + std::string(300, 'a') + R"("})",
                   {"Other members:", "x: " + std::string(300, 'a')}},
        RenderCase{"EntityReply",
                   R"({"objectClassName":"entity","handle":"H","roles":["registrar"],)"
                   R"("vcardArray":["vcard",[["fn",{},"text","R Inc."]]]})",
                   {"Registrar: R Inc.", "Registrar Handle: H"}},
        RenderCase{"AutnumReply",
                   R"({"objectClassName":"autnum","handle":"AS15169","startAutnum":15169,)"
                   R"("endAutnum":15169,"name":"GOOGLE"})",
                   {"Autnum Handle: AS15169", "Autnum Name: GOOGLE", "Autnum Range: AS15169"}},
        RenderCase{"AutnumRangeOfSeveral",
                   R"({"objectClassName":"autnum","endAutnum":64511,"startAutnum":64496})",
                   {"Autnum Range: AS64496 - AS64511"}},
        RenderCase{
            "UnicodeFormOnlyWhereItDiffers",
            R"({"objectClassName":"domain","unicodeName":"a.example","ldhName":"A.EXAMPLE"})",
            {"Domain Name: A.EXAMPLE"}},
        RenderCase{"NoLinesForConformanceLanguageOrSelfLinks",
                   R"({"rdapConformance":["rdap_level_0"],"lang":"en","links":[)"
                   R"({"rel":"self","href":"https://a.example/"},)"
                   R"({"rel":"alternate","href":"https://b.example/"},)"
                   R"({"rel":"related","href":"https://c.example/d"}]})",
                   {"Link (related): https://c.example/d"}},
        RenderCase{"RegistrarExpirationSaidOnce",
                   R"({"objectClassName":"domain","entities":[{"roles":["registrar"],)"
                   R"("events":[{"eventAction":"registrar expiration","eventDate":"d"}]}],)"
                   R"("ldhName":"a.example"})",
                   {"Domain Name: a.example", "", "Registrar Expiration Date: d"}},
        RenderCase{
            "DatesInTheirOrder",
            R"({"events":[{"eventAction":"transfer","eventDate":"t"},)"
            R"({"eventAction":"last update of RDAP database","eventDate":"u"},)"
            R"({"eventAction":"last update","eventDate":"l"},)"
            R"({"eventAction":"last changed","eventDate":"c"},)"
            R"({"eventAction":"expiration","eventDate":"e"},)"
            R"({"eventAction":"registration","eventDate":"r"}]})",
            {"Registration Date: r", "Expiration Date: e", "Last Changed Date: c",
             "Last Update Date: l", "Transfer Date: t", "", "Last update of RDAP database: u"}},
        // The contacts come after the key facts, by role, whatever their order.
        RenderCase{
            "ContactsByRole",
            R"({"entities":[{"roles":["technical"],"handle":"T"},)"
            R"({"roles":["registrar"],"handle":"R","publicIds":[{"type":"IANA Registrar ID",)"
            R"("identifier":"9"}],"entities":[{"roles":["abuse"],"vcardArray":["vcard",)"
            R"([["email",{},"text","abuse@r.example"]]]}]},)"
            R"({"roles":["administrative"],"handle":"A"},{"roles":["registrant"],"handle":"O"}],)"
            R"("nameservers":[{"ldhName":"ns.example"}],"objectClassName":"domain"})",
            {"Registrar: R", "Registrar IANA ID: 9",
             "Registrar Abuse Contact Email: abuse@r.example", "Registrant Handle: O",
             "Name Server: ns.example", "", "Admin Handle: A", "", "Tech Handle: T"}},
        // A network's abuse contact is a key fact, wherever it is nested.
        RenderCase{
            "NetworkKeyFacts",
            R"({"objectClassName":"ip network","events":[{"eventAction":"registration",)"
            R"("eventDate":"r"}],"entities":[{"roles":["registrant"],"handle":"O",)"
            R"("entities":[{"roles":["abuse"],"handle":"AB","vcardArray":["vcard",[)"
            R"(["fn",{},"text","Abuse Desk"],["email",{},"text","abuse@o.example"],)"
            R"(["adr",{"label":"1 Road"},"text",""]]]}]}],"country":"NL",)"
            R"("arin_originas0_originautnums":[64500,"x"],"parentHandle":"P","type":"T",)"
            R"("name":"N","cidr0_cidrs":[{"v6prefix":"2001:db8::","length":32}],)"
            R"("endAddress":"2001:db8:ffff:ffff:ffff:ffff:ffff:ffff",)"
            R"("startAddress":"2001:db8::"})",
            {"Network Range: 2001:db8:: - 2001:db8:ffff:ffff:ffff:ffff:ffff:ffff",
             "Network CIDR: 2001:db8::/32", "Network Name: N", "Network Type: T",
             "Network Country: NL", "Network Parent Handle: P", "Network Origin AS: AS64500",
             "Registrant Handle: O", "Abuse Contact Name: Abuse Desk",
             "Abuse Contact Email: abuse@o.example", "Registration Date: r", "",
             "Registrant Abuse Contact Address: 1 Road", "Registrant Abuse Contact Handle: AB", "",
             "Other members:", "arin_originas0_originautnums[1]: x"}},
        // The mutations a one-line value and a public ID must not survive.
        RenderCase{"DeleteCharacterIsABlank",
                   "{\"handle\":\"a\x7f"
                   "b\",\"name\":\"c\\u007fd\"}",
                   {"Name: c d", "Handle: a b"}},
        RenderCase{
            "PublicIdWithAnExtraMember",
            R"({"publicIds":[{"type":"IANA Registrar ID","identifier":"292","x":1},)"
            R"({"type":"Other ID","identifier":"7"},{"identifier":"8"}]})",
            {"IANA ID: 292", "Other ID: 7", "", "Other members:", "publicIds[0].x: 1",
             "publicIds[2]: object with 1 member (identifier)", "publicIds[2].identifier: 8"}},
        RenderCase{"EmptyObject", "{}", {}}),
    CaseName());

// Characters that would act instead of showing (a line break where none
// was sent, a web address shown backwards) are shown as marks in every line,
// values, remarks and the list of unknown members alike.
struct HiddenCase {
    const char* name;
    // Goes between the quotes unescaped, so it must be valid there as it stands. A case can hold
    // raw UTF-8 bytes or a JSON escape, which needs a doubled backslash in C++; both have to end
    // up as the same kind of mark.
    std::string text;  // a JSON string's contents
    std::string shown;
};

class HiddenControls : public testing::TestWithParam<HiddenCase> {};

TEST_P(HiddenControls, ShowAsMarks) {
    const std::string& text = GetParam().text;
    // The same text is placed in a known value, in a remark and in an unknown member, three places
    // that give three differently built lines. A place that skipped the marking would show in the
    // comparison below.
    const std::optional<RdapReply> reply =
        RenderRdapReply(R"({"handle":")" + text + R"(","remarks":[{"description":[")" + text +
                        R"("]}],"x":")" + text + R"("})");
    ASSERT_TRUE(reply.has_value());
    // The remark has no title, so its text stands alone between two blank lines without a heading.
    // The unknown member comes last, under its own heading.
    EXPECT_EQ(reply->lines, (Lines{"Handle: " + GetParam().shown, "", GetParam().shown, "",
                                   "Other members:", "x: " + GetParam().shown}));
}

// The marks give the code point in hex, so the bytes e2 80 a8 read "[U+2028]". The last case takes
// the code points just outside the two marked ranges: U+2027 and U+202F around the first, U+2065
// and U+206A around the second. A range that is one too wide at either end fails there.
INSTANTIATE_TEST_SUITE_P(
    RdapReply, HiddenControls,
    testing::Values(HiddenCase{"LineSeparator",
                               "a\xe2\x80\xa8"
                               "b",
                               "a[U+2028]b"},
                    HiddenCase{"ParagraphSeparatorEscaped", "a\\u2029b", "a[U+2029]b"},
                    HiddenCase{"RightToLeftOverride",
                               "https://\xe2\x80\xae"
                               "moc.elpmaxe",
                               "https://[U+202E]moc.elpmaxe"},
                    HiddenCase{"EmbeddingsAndIsolates",
                               "\xe2\x80\xaa\xe2\x80\xac\xe2\x81\xa6\xe2\x81\xa9",
                               "[U+202A][U+202C][U+2066][U+2069]"},
                    // Their neighbours in the same block are ordinary text.
                    HiddenCase{"NeighboursUntouched",
                               "\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa",
                               "\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa"}),
    CaseName());

struct ErrorCase {
    const char* name;
    std::string body;  // a sample's file name when it ends in ".json"
    // nullopt stands for each way of having no usable title: a body that is not JSON, a member
    // that is absent, and one with the wrong type.
    std::optional<std::string> title;
};

class ErrorTitle : public testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorTitle, IsTakenOnlyFromErrorBodies) {
    // Tells the two uses of the body apart by its ending. An inline body must therefore not end in
    // ".json", or it would be taken for a file name; the empty body does not, and is passed on as
    // it is.
    const std::string& body = GetParam().body;
    EXPECT_EQ(RdapErrorTitle(body.ends_with(".json") ? ReadRdapSample(body) : body),
              GetParam().title);
}

// Each refused case spoils one condition: the code has to be a number, so "404" in quotes is not
// enough, and the title has to be text that is not empty. A title with a line break is accepted
// but put on one line, with a blank for each control character, so "Internal\r\nError" comes out
// with two blanks.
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
