// Choosing the first server of a lookup.
#include <gtest/gtest.h>
#include <settings/BuildSettings.h>

#include "CaseName.h"
#include "whois/LookupPlan.h"
#include "whois/QueryType.h"
#include "whois/WhoisClient.h"

namespace {

// Checks what WhoisClient holds after Setup and before any exchange: the first server to ask, the
// recursion flag and the untouched query. Each row of the first table is one Setup call with the
// server and flag it must leave, and the suite compares them field by field. A second table fixes
// the one text that IsDefaultServer accepts, byte for byte. The last test needs no client: it
// walks the lookup plan and compares each row with the first row of its kind.
struct SetupCase {
    const char* name;
    int queryType;
    std::string server;
    int recursive;
    std::string expectedServer;
    int expectedRecursive;
};

class ClientSetup : public testing::TestWithParam<SetupCase> {};

// Setup alone runs here, so the socket must still be -1, while hasReferral is already true
// although no reply has been read.
TEST_P(ClientSetup, ChoosesFirstServerAndRecursion) {
    const SetupCase& c = GetParam();
    WhoisClient client;
    client.Setup("example.com", c.queryType, c.server, c.recursive);
    EXPECT_EQ(client.server, c.expectedServer);
    EXPECT_EQ(client.recursive, c.expectedRecursive);
    EXPECT_EQ(client.query, "example.com");
    EXPECT_EQ(client.queryType, c.queryType);
    EXPECT_TRUE(client.hasReferral);
    EXPECT_EQ(client.sock.Get(), -1);
}

// Both hosts come from the program's own constants, so the expected values follow when a host name
// changes there.
const std::string kRoot = kRootWhoisServer;
const std::string kRegistry = kRegistryWhoisServer;

// The query kind can override both the server and the flag: NameServer with "whois.example.net"
// and 1 must end as the registry and 0. An empty server becomes the root server for Domain and
// Raw, but the unknown code 42 leaves it empty.
INSTANTIATE_TEST_SUITE_P(
    WhoisClient, ClientSetup,
    testing::Values(SetupCase{"DomainDefaultServer", QueryType::Domain, "default server", 1, kRoot,
                              1},
                    SetupCase{"DomainEmptyServer", QueryType::Domain, "", 1, kRoot, 1},
                    SetupCase{"RawEmptyServer", QueryType::Raw, "", 0, kRoot, 0},
                    SetupCase{"IpDefaultServer", QueryType::Ip, "default server", 1, kRoot, 1},
                    SetupCase{"PlaceholderInOtherCaseIsAHostText", QueryType::Domain,
                              "Default Server", 1, "Default Server", 1},
                    SetupCase{"PlaceholderWithTrailingBlankIsAHostText", QueryType::Domain,
                              "default server ", 1, "default server ", 1},
                    SetupCase{"UserHostKeptWithRecursionOff", QueryType::Domain,
                              "whois.example.net", 0, "whois.example.net", 0},
                    SetupCase{"UserHostKeptWithRecursionOn", QueryType::Raw, "whois.example.net", 1,
                              "whois.example.net", 1},
                    SetupCase{"NameServerAlwaysRegistryOnePass", QueryType::NameServer,
                              "whois.example.net", 1, kRegistry, 0},
                    SetupCase{"RegistrarAlwaysRegistryOnePass", QueryType::Registrar,
                              "default server", 1, kRegistry, 0},
                    SetupCase{"UnknownCodeKeepsRequest", 42, "", 1, "", 1}),
    CaseName());

struct PlaceholderCase {
    const char* name;
    std::string text;
    bool isDefault;
};

class DefaultServerText : public testing::TestWithParam<PlaceholderCase> {};

TEST_P(DefaultServerText, OnlyTheExactPlaceholder) {
    EXPECT_EQ(IsDefaultServer(GetParam().text), GetParam().isDefault);
}

// EmbeddedZero passes its length of 16 (14 letters and blank, the zero, the x). Without it the
// string would end at the zero and equal the exact placeholder.
INSTANTIATE_TEST_SUITE_P(
    WhoisClient, DefaultServerText,
    testing::Values(PlaceholderCase{"Exact", "default server", true},
                    PlaceholderCase{"FirstWordOnly", "default", false},
                    PlaceholderCase{"Empty", "", false},
                    PlaceholderCase{"LongerText", "default servers", false},
                    PlaceholderCase{"LeadingBlank", " default server", false},
                    PlaceholderCase{"OtherCase", "DEFAULT SERVER", false},
                    PlaceholderCase{"EmbeddedZero", std::string("default server\0x", 16), false}),
    CaseName());

// The worker takes a kind's port-43 part and its RDAP triggers from the
// kind's first row: a later row of the same kind that said otherwise would
// be ignored without a word.
TEST(LookupPlan, RowsOfOneKindAgreeOnTheirPortFortyThreePart) {
    const std::span<const LookupPlanRow> plan = LookupPlan();
    for (const LookupPlanRow& row : plan) {
        SCOPED_TRACE(row.shape);
        const LookupPlanRow* first = WhoisPlanFor(row.queryType);
        // Must stay an ASSERT: it leaves the test before the null row is dereferenced below.
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(row.whoisStart, first->whoisStart);
        EXPECT_EQ(row.followsReferrals, first->followsReferrals);
        EXPECT_EQ(row.rdapWhen, first->rdapWhen);
        // A row that RDAP may take over must say how to read the query.
        EXPECT_EQ(row.rdapWhen != RdapWhen::Never, row.read != nullptr);
    }
    // The loop above sees just the kinds that have a row. This one notices a kind whose rows have
    // all been removed.
    for (const int kind : {QueryType::Domain, QueryType::NameServer, QueryType::Registrar,
                           QueryType::Ip, QueryType::Raw}) {
        EXPECT_NE(WhoisPlanFor(kind), nullptr) << kind;
    }
}

}  // namespace
