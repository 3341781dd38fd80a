// Addresses for RDAP: read as users type them, written as RDAP services and
// IANA's address registries expect, and matched to the registry's prefixes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "CaseName.h"
#include "RdapSamples.h"
#include "platform/core/IpAddress.h"
#include "whois/rdap/RdapBootstrap.h"
#include "whois/rdap/RdapQuery.h"

namespace {

// Feeds spellings of IP addresses and networks to ParseIpAddress and ParseIpPrefix, then uses what
// they return to look up base URLs in parsed registries. Each group is a table of named rows run
// through one parameterized body, with an empty optional in a row meaning that a refusal or a miss
// is expected. The lookup tests build on the parsers: a row's text has to parse before its lookup
// is tried. IPv6 lookups use a small registry written here, IPv4 lookups a sample file.
struct AddressCase {
    const char* name;
    std::string text;
    std::optional<std::string> written;  // nullopt: refused
};

// Carries no state of its own; it ties the rows to their body, and CaseName supplies the names the
// rows run under.
class AddressText : public testing::TestWithParam<AddressCase> {};

TEST_P(AddressText, IsReadAndWrittenInItsStandardForm) {
    const std::optional<IpAddress> address = ParseIpAddress(GetParam().text);
    // Compares presence before content. ASSERT leaves the test on a mismatch, so inside the branch
    // below the expected text is known to be there and can be dereferenced.
    ASSERT_EQ(address.has_value(), GetParam().written.has_value());
    if (address) {
        EXPECT_EQ(IpAddressText(*address), *GetParam().written);
        // The written form reads back as the same address.
        EXPECT_EQ(ParseIpAddress(*GetParam().written), address);
    }
}

// The IPv6 rows pin down where "::" goes. In 2001:0:0:1:0:0:1:1 two runs of two zero groups tie,
// and the first is shortened, giving 2001::1:0:0:1:1; a longer run beats an earlier one, and a
// single zero group stays written out. On input, a gap must stand for at least one group, so
// 1:2:3:4::5:6:7:8, which already has eight, is refused. A dotted tail is accepted under 64:ff9b::
// but written back in hex, while under ::ffff: it stays dotted.
INSTANTIATE_TEST_SUITE_P(
    IpAddress, AddressText,
    testing::Values(
        AddressCase{"DottedQuad", "8.8.8.8", "8.8.8.8"},
        AddressCase{"DottedQuadEnds", "0.0.0.0", "0.0.0.0"},
        AddressCase{"DottedQuadTop", "255.255.255.255", "255.255.255.255"},
        AddressCase{"PartOver255", "256.1.1.1", std::nullopt},
        AddressCase{"LeadingZeroCouldBeOctal", "010.1.1.1", std::nullopt},
        AddressCase{"ThreeParts", "10.1.1", std::nullopt},
        AddressCase{"FiveParts", "1.2.3.4.5", std::nullopt},
        AddressCase{"EmptyPart", "1..3.4", std::nullopt},
        AddressCase{"TrailingDot", "1.2.3.4.", std::nullopt},
        AddressCase{"Blank", " 1.2.3.4", std::nullopt},
        AddressCase{"Prefix", "8.8.8.0/24", std::nullopt},
        AddressCase{"HostName", "dns.google", std::nullopt}, AddressCase{"Empty", "", std::nullopt},
        AddressCase{"FullIpv6", "2001:4860:4860:0000:0000:0000:0000:8888", "2001:4860:4860::8888"},
        AddressCase{"UpperCaseIpv6", "2001:DB8::A", "2001:db8::a"},
        AddressCase{"LongestZeroRunCompressed", "2001:db8:0:0:1:0:0:0", "2001:db8:0:0:1::"},
        AddressCase{"FirstOfEqualRuns", "2001:0:0:1:0:0:1:1", "2001::1:0:0:1:1"},
        AddressCase{"SingleZeroGroupNotCompressed", "2001:db8:0:1:1:1:1:1", "2001:db8:0:1:1:1:1:1"},
        AddressCase{"Unspecified", "::", "::"}, AddressCase{"Loopback", "0:0:0:0:0:0:0:1", "::1"},
        AddressCase{"V4Mapped", "::FFFF:8.8.8.8", "::ffff:8.8.8.8"},
        AddressCase{"V4Tail", "64:ff9b::808:808", "64:ff9b::808:808"},
        AddressCase{"V4TailRead", "64:ff9b::8.8.8.8", "64:ff9b::808:808"},
        AddressCase{"TwoGaps", "1::2::3", std::nullopt},
        AddressCase{"NineGroups", "1:2:3:4:5:6:7:8:9", std::nullopt},
        AddressCase{"GapWithEightGroups", "1:2:3:4::5:6:7:8", std::nullopt},
        AddressCase{"GroupTooLong", "12345::", std::nullopt},
        AddressCase{"NotHex", "2001:db8::g", std::nullopt},
        AddressCase{"LoneColonAtStart", ":1::", std::nullopt},
        AddressCase{"Zone", "fe80::1%eth0", std::nullopt},
        AddressCase{"V4NotAtTheEnd", "::1.2.3.4:1", std::nullopt}),
    CaseName());

// Serves two suites: the address field holds a bare address for AddressRegistry and a prefix with
// its length for NetworkRegistry, so rows can't be moved between them unchanged.
struct PrefixCase {
    const char* name;
    std::string address;
    // nullopt: no entry of the registry holds it.
    std::optional<std::string> baseUrl;
};

// A registry of the IPv6 file's shape: nested prefixes, the longer listed
// first and then the shorter, a prefix of one address (three digits), and
// bad entries.
const char* const kIpv6Registry = R"({"services": [
  [["2001:4860:4860::/48"], ["https://inner.example/"]],
  [["2001:4860::/32"], ["https://outer.example/"]],
  [["not a prefix", "2001:db8::/200", "2001:db8::/0128", "2001:db8::/-1"],
   ["https://bad.example/"]],
  [["2001:db8::1/128"], ["https://one-host.example/"]],
  [["2c00::/12"], ["https://afrinic.example/"]]]})";

class AddressRegistry : public testing::TestWithParam<PrefixCase> {};

TEST_P(AddressRegistry, FindsTheLongestPrefixHoldingTheAddress) {
    const std::string& text = GetParam().address;
    const bool v6 = text.find(':') != std::string::npos;
    const std::optional<RdapBootstrap> registry =
        RdapBootstrap::Parse(v6 ? std::string(kIpv6Registry) : ReadRdapSample("iana-ipv4.json"));
    // Holds for the IPv6 text too, although one of its services lists nothing but bad prefixes:
    // those must not cost the whole registry.
    ASSERT_TRUE(registry.has_value());
    const std::optional<IpAddress> address = ParseIpAddress(text);
    ASSERT_TRUE(address.has_value());
    EXPECT_EQ(registry->FindBaseUrl(*address), GetParam().baseUrl);
}

// 2c00::/12 fixes the first three hex digits, 2c0. So 2c0f:ffff::1 is inside, and 2c10::1, which
// starts with 2c1, is the first group value past it. 2001:4860:4860::8888 lies in both the /48 and
// the /32 and must get the /48's URL; 2001:4860:1::1 differs in the third group and falls back to
// the /32.
INSTANTIATE_TEST_SUITE_P(
    RdapBootstrap, AddressRegistry,
    testing::Values(
        PrefixCase{"ArinsEight", "8.8.8.8", "https://rdap.arin.net/registry/"},
        PrefixCase{"ApnicsOne", "1.1.1.1", "https://rdap.apnic.net/"},
        PrefixCase{"RipesFirstOfItsBlock", "193.0.0.0", "https://rdap.db.ripe.net/"},
        PrefixCase{"UnlistedBlock", "10.0.0.1", std::nullopt},
        PrefixCase{"OuterPrefix", "2001:4860:1::1", "https://outer.example/"},
        PrefixCase{"LongestPrefixWins", "2001:4860:4860::8888", "https://inner.example/"},
        PrefixCase{"PrefixNotOnAByteBoundary", "2c0f:ffff::1", "https://afrinic.example/"},
        PrefixCase{"JustOutsideThePrefix", "2c10::1", std::nullopt},
        PrefixCase{"OtherFamilyNeverMatches", "::ffff:8.8.8.8", std::nullopt},
        PrefixCase{"PrefixOfThreeDigits", "2001:db8::1", "https://one-host.example/"},
        PrefixCase{"NextToAPrefixOfOneAddress", "2001:db8::2", std::nullopt}),
    CaseName());

// Reuses the rows' type and the IPv6 registry above, but asks about networks instead of single
// addresses.
class NetworkRegistry : public testing::TestWithParam<PrefixCase> {};

// A network is served by the entry that holds all of it: the longest such
// prefix, never one narrower than the network itself.
TEST_P(NetworkRegistry, FindsTheLongestPrefixHoldingTheWholeNetwork) {
    const std::optional<RdapBootstrap> registry = RdapBootstrap::Parse(kIpv6Registry);
    ASSERT_TRUE(registry.has_value());
    const std::optional<IpPrefix> network = ParseIpPrefix(GetParam().address);
    ASSERT_TRUE(network.has_value());
    // Passes the whole prefix, not just its address: by address alone, 2001:4860::/31 would find
    // the /32 entry, where a miss is expected.
    EXPECT_EQ(registry->FindBaseUrl(*network), GetParam().baseUrl);
}

// 2001:4860::/40 is wider than the inner /48, so the answer comes from the /32 around it.
// 2001:4860::/31 also covers 2001:4861::, which the /32 does not, so nothing holds it. Likewise
// 2001:db8::/127 covers the addresses ending in 0 and 1, and the /128 entry holds just the second.
INSTANTIATE_TEST_SUITE_P(
    RdapBootstrap, NetworkRegistry,
    testing::Values(
        PrefixCase{"SameAsTheInnerEntry", "2001:4860:4860::/48", "https://inner.example/"},
        PrefixCase{"InsideTheInnerEntry", "2001:4860:4860:1::/64", "https://inner.example/"},
        PrefixCase{"WiderThanTheInnerEntry", "2001:4860::/40", "https://outer.example/"},
        PrefixCase{"WiderThanEveryEntry", "2001:4860::/31", std::nullopt},
        PrefixCase{"OneAddress", "2001:db8::1/128", "https://one-host.example/"},
        PrefixCase{"AroundTheOneAddress", "2001:db8::/127", std::nullopt}),
    CaseName());

struct PrefixTextCase {
    const char* name;
    std::string text;
    std::optional<std::string> written;  // address and length; nullopt: refused
};

class PrefixText : public testing::TestWithParam<PrefixTextCase> {};

// Puts address and length back together with a slash, so one string checks both parts. The address
// comes out in its standard form, which is why 2001:DB8::1/128 is expected in lower case.
TEST_P(PrefixText, IsReadWithItsLength) {
    const std::optional<IpPrefix> prefix = ParseIpPrefix(GetParam().text);
    ASSERT_EQ(prefix.has_value(), GetParam().written.has_value());
    if (prefix) {
        EXPECT_EQ(IpAddressText(prefix->address) + "/" + std::to_string(prefix->length),
                  *GetParam().written);
    }
}

// The greatest length depends on the family: 32 for IPv4 and 128 for IPv6, with 33 and 129 as the
// first refused. A lone 0 is a valid length, but 024 is refused for its leading zero, as 010 is in
// an address.
INSTANTIATE_TEST_SUITE_P(
    IpAddress, PrefixText,
    testing::Values(PrefixTextCase{"Ipv4", "8.8.8.0/24", "8.8.8.0/24"},
                    PrefixTextCase{"Ipv4Whole", "8.8.8.8/32", "8.8.8.8/32"},
                    PrefixTextCase{"Ipv4Zero", "0.0.0.0/0", "0.0.0.0/0"},
                    PrefixTextCase{"Ipv4TooLong", "8.8.8.0/33", std::nullopt},
                    PrefixTextCase{"Ipv6ThreeDigits", "2001:DB8::1/128", "2001:db8::1/128"},
                    PrefixTextCase{"Ipv6TooLong", "2001:db8::/129", std::nullopt},
                    PrefixTextCase{"LeadingZero", "8.8.8.0/024", std::nullopt},
                    PrefixTextCase{"Sign", "8.8.8.0/+24", std::nullopt},
                    PrefixTextCase{"NoLength", "8.8.8.0/", std::nullopt},
                    PrefixTextCase{"TwoSlashes", "8.8.8.0/24/1", std::nullopt},
                    PrefixTextCase{"NoAddress", "/24", std::nullopt},
                    PrefixTextCase{"NoSlash", "8.8.8.0", std::nullopt}),
    CaseName());

}  // namespace
