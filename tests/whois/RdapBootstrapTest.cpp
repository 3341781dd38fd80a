// Finding a domain's RDAP service in IANA's bootstrap registry.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "CaseName.h"
#include "RdapSamples.h"
#include "whois/rdap/RdapBootstrap.h"

namespace {

// Parses registry files with RdapBootstrap::Parse and checks which base URL a domain name or an AS
// number leads to. Sample files show the behaviour on real data, and small registries written here
// add shapes chosen for one rule each. Parse is lenient about single entries and strict about the
// file: a malformed entry is skipped, but text that leaves no usable entry is refused. Lookups
// therefore first assert that parsing succeeded, and a missing URL then means that nothing
// matched.
struct LookupCase {
    const char* name;
    const char* file;  // a sample, or nullptr for kSmallRegistry
    std::string domain;
    std::optional<std::string> baseUrl;
};

// Where the real files have no such entries: a name under a multi-label
// entry, services with both an http and an https URL in either order, a
// scheme in capitals, and malformed entries, each of which costs only itself.
const char* const kSmallRegistry = R"({
  "version": "1.0", "publication": "2026-01-01T00:00:00Z", "description": "test",
  "services": [
    [["bad", 7], ["https://bad.example/"]],
    "not a service",
    [["short"]],
    [["also-bad"], "https://bad.example/"],
    [["upper"], ["HTTP://upper.example/plain/", "HTTPS://Upper.example/rdap/"]],
    [["uk", "example"], ["http://uk.example/rdap/", "https://uk.example/rdap/"]],
    [["co.uk"], ["https://co-uk.example/", "http://co-uk.example/"]],
    [["ac.uk"], ["http://ac-uk.example/only-http/"]],
    [["no-slash"], ["https://no-slash.example/base"]],
    [["ftp-only"], ["ftp://ftp-only.example/"]],
    [["third"], ["https://third.example/"], ["reserved for later use"]]
  ]
})";

// Its rows run against three registries, the two dated samples and the small one, so a row's
// expected URL depends on its file as much as on its domain.
class BootstrapLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(BootstrapLookup, FindsTheLongestMatchingEntry) {
    const std::string text = GetParam().file ? ReadRdapSample(GetParam().file) : kSmallRegistry;
    const std::optional<RdapBootstrap> bootstrap = RdapBootstrap::Parse(text);
    // For kSmallRegistry this already checks something: its malformed services come first in the
    // list, and parsing has to get past them.
    ASSERT_TRUE(bootstrap.has_value());
    EXPECT_EQ(bootstrap->FindBaseUrl(GetParam().domain), GetParam().baseUrl);
}

// These names are shared by the lookup rows, the entry counts and the truncation test. Replacing a
// sample means checking the expected URLs and counts against the new file as well.
constexpr const char* kIana2025 = "iana-dns-2025-11-06.json";
constexpr const char* kIana2026 = "iana-dns-2026-07-14.json";

// Matching goes by whole labels from the right. a.b.co.uk fits both uk and co.uk, and the longer
// entry wins; xco.uk ends in the same letters as co.uk, but its label is xco, so it gets the uk
// entry. Case and one trailing dot make no difference, while an empty name or a lone dot finds
// nothing. Of a service's URLs, https is taken over http in whichever order they stand, and the
// chosen one is returned as written, capitals included, save for a slash added at the end if it
// lacks one.
INSTANTIATE_TEST_SUITE_P(
    RdapBootstrap, BootstrapLookup,
    testing::Values(
        LookupCase{"Com", kIana2026, "google.com", "https://rdap.verisign.com/com/v1/"},
        LookupCase{"UpperCase", kIana2026, "GOOGLE.COM", "https://rdap.verisign.com/com/v1/"},
        LookupCase{"TrailingDot", kIana2026, "google.com.", "https://rdap.verisign.com/com/v1/"},
        LookupCase{"TheTldItself", kIana2026, "com", "https://rdap.verisign.com/com/v1/"},
        LookupCase{"DeepName", kIana2026, "a.b.c.airport.fr", "https://rdap.nic.fr/"},
        LookupCase{"HttpOnlyService", kIana2026, "example.kg", "http://rdap.cctld.kg/"},
        LookupCase{"ALabelTld", kIana2026, "example.XN--KPRY57D",
                   "https://ccrdap.twnic.tw/taiwan/"},
        LookupCase{"ServiceMovedBetweenPublications2025", kIana2025, "example.online",
                   "https://rdap.centralnic.com/online/"},
        LookupCase{"ServiceMovedBetweenPublications2026", kIana2026, "example.online",
                   "https://rdap.radix.host/rdap/"},
        LookupCase{"UnlistedTld", kIana2026, "example.de", std::nullopt},
        LookupCase{"NotATld", kIana2026, "example.invalid", std::nullopt},
        LookupCase{"SuffixOfALabelIsNoMatch", kIana2026, "examplecom", std::nullopt},
        LookupCase{"EmptyName", kIana2026, "", std::nullopt},
        LookupCase{"OnlyADot", kIana2026, ".", std::nullopt},
        LookupCase{"LongestEntryWins", nullptr, "a.b.co.uk", "https://co-uk.example/"},
        LookupCase{"MultiLabelEntryItself", nullptr, "CO.UK.", "https://co-uk.example/"},
        LookupCase{"HttpsPreferredWhenListedSecond", nullptr, "x.uk", "https://uk.example/rdap/"},
        LookupCase{"LabelBoundaryRespected", nullptr, "xco.uk", "https://uk.example/rdap/"},
        LookupCase{"HttpWhenNoHttps", nullptr, "x.ac.uk", "http://ac-uk.example/only-http/"},
        LookupCase{"SlashAddedToBaseUrl", nullptr, "x.no-slash", "https://no-slash.example/base/"},
        LookupCase{"OtherSchemesNeverUsed", nullptr, "x.ftp-only", std::nullopt},
        LookupCase{"UpperCaseScheme", nullptr, "x.upper", "HTTPS://Upper.example/rdap/"},
        LookupCase{"MalformedLabelsSkipTheirEntry", nullptr, "x.bad", std::nullopt},
        LookupCase{"MalformedUrlsSkipTheirEntry", nullptr, "x.also-bad", std::nullopt},
        LookupCase{"ServiceWithItsReservedThirdMember", nullptr, "x.third",
                   "https://third.example/"}),
    CaseName());

struct AsNumberCase {
    const char* name;
    // 32 bits wide, so that the row for 4294967295, the greatest value, fits without wrapping.
    std::uint32_t number;
    std::optional<std::string> baseUrl;
};

// The AS numbers' file's shape: ranges, a single number, a service with the
// reserved third member, and ranges that are not.
const char* const kAsnRegistry = R"({"version": "1.0", "services": [
  [["1-1876", "1902-2042"], ["https://rdap.arin.example/registry/"]],
  [["1877"], ["https://one.example/"]],
  [["4294967295"], ["https://last.example/"]],
  [["2043-2043x", "3000-2500", "-5", "99999999999-99999999999"], ["https://bad.example/"]],
  [["36864-37887"], ["https://rdap.afrinic.example/rdap/"], ["reserved"]]]})";

// Kept apart from the domain rows because the key is a number held by a range, not a name matched
// by its labels.
class AsNumberRegistry : public testing::TestWithParam<AsNumberCase> {};

TEST_P(AsNumberRegistry, FindsTheRangeHoldingTheNumber) {
    // The same Parse as for domains reads this text; the choice between names and numbers is made
    // by the lookup called afterwards.
    const std::optional<RdapBootstrap> registry = RdapBootstrap::Parse(kAsnRegistry);
    ASSERT_TRUE(registry.has_value());
    EXPECT_EQ(registry->FindBaseUrlForAsNumber(GetParam().number), GetParam().baseUrl);
}

// Both ends of a range belong to it, as 1 and 1876 show for 1-1876. 1878 falls between 1877 and
// the range from 1902. The bad service offers tempting misreadings: 2043 would match if the x in
// "2043-2043x" were ignored, 2700 if "3000-2500" were turned round, and 0 if "-5" were read as 0
// to 5. Each must find nothing.
INSTANTIATE_TEST_SUITE_P(
    RdapBootstrap, AsNumberRegistry,
    testing::Values(AsNumberCase{"FirstOfARange", 1, "https://rdap.arin.example/registry/"},
                    AsNumberCase{"LastOfARange", 1876, "https://rdap.arin.example/registry/"},
                    AsNumberCase{"SecondRangeOfAService", 2000,
                                 "https://rdap.arin.example/registry/"},
                    AsNumberCase{"SingleNumber", 1877, "https://one.example/"},
                    AsNumberCase{"BetweenRanges", 1878, std::nullopt},
                    AsNumberCase{"Zero", 0, std::nullopt},
                    AsNumberCase{"TheLastNumber", 4294967295u, "https://last.example/"},
                    AsNumberCase{"ServiceWithItsReservedThirdMember", 37000,
                                 "https://rdap.afrinic.example/rdap/"},
                    AsNumberCase{"MalformedRangesSkipped", 2043, std::nullopt},
                    AsNumberCase{"ReversedRangeSkipped", 2700, std::nullopt}),
    CaseName());

TEST(RdapBootstrap, ReadsEveryTldOfTheRealFiles) {
    // Counts from the files' own README.
    for (const auto& [file, tlds] : {std::pair{kIana2025, 1192u}, std::pair{kIana2026, 1199u}}) {
        // Adds the file's name to a failure message, since both files go through the same
        // assertions.
        SCOPED_TRACE(file);
        const std::optional<RdapBootstrap> bootstrap = RdapBootstrap::Parse(ReadRdapSample(file));
        // Leaves the whole test, not just this turn of the loop: if the first file fails to parse,
        // the second is not tried.
        ASSERT_TRUE(bootstrap.has_value());
        // Skipping bad entries is silent, so a lookup of a few names would not notice lost ones.
        // The exact count does.
        EXPECT_EQ(bootstrap->EntryCount(), tlds);
    }
}

struct NotBootstrapCase {
    const char* name;
    std::string text;
};

// Covers texts that must give no registry at all, in contrast to the small registry above, where
// bad entries stand beside good ones.
class NotABootstrapFile : public testing::TestWithParam<NotBootstrapCase> {};

TEST_P(NotABootstrapFile, IsRefused) {
    EXPECT_FALSE(RdapBootstrap::Parse(GetParam().text).has_value());
}

// The rows fail at different depths: text that is not JSON, JSON of the wrong shape, and a
// services list whose entries are all unusable. OnlyMalformedEntries has three services, one
// without URLs, one that is a string and one whose URL is a number, so nothing is left after
// skipping. DeeplyNested, 10000 opening brackets, must also come back as an ordinary refusal.
INSTANTIATE_TEST_SUITE_P(
    RdapBootstrap, NotABootstrapFile,
    testing::Values(NotBootstrapCase{"Empty", ""}, NotBootstrapCase{"Array", "[]"},
                    NotBootstrapCase{"NoServices", R"({"version":"1.0"})"},
                    NotBootstrapCase{"ServicesNotAnArray", R"({"services":{}})"},
                    NotBootstrapCase{"ServiceWithoutUrls", R"({"services":[[["com"]]]})"},
                    NotBootstrapCase{"UrlsNotAnArray", R"({"services":[[["com"],"https://x/"]]})"},
                    NotBootstrapCase{"LabelNotText", R"({"services":[[[7],["https://x/"]]]})"},
                    NotBootstrapCase{"OnlyMalformedEntries",
                                     R"({"services":[[["com"]],"x",[["net"],[1]]]})"},
                    NotBootstrapCase{"HtmlErrorPage", "<html>503</html>"},
                    NotBootstrapCase{"DeeplyNested", std::string(10000, '[')},
                    NotBootstrapCase{"RdapDomainReply",
                                     R"({"objectClassName":"domain","ldhName":"a.example"})"}),
    CaseName());

TEST(RdapBootstrap, TruncatedRealFileIsRefused) {
    const std::string text = ReadRdapSample(kIana2026);
    // Makes sure the cut leaves a sizeable piece of the file, more than 500 bytes: a nearly empty
    // sample would be refused for its lack of content and prove nothing about truncation.
    ASSERT_GT(text.size(), 1000u);
    // Half the file holds many complete entries, yet they must not be kept: a registry built from
    // them would report the lost TLDs as unlisted.
    EXPECT_FALSE(RdapBootstrap::Parse(text.substr(0, text.size() / 2)).has_value());
}

}  // namespace
