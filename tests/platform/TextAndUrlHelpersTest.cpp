// The small text and URL helpers every part of the program shares: one table
// each, so the cases two former copies disagreed on are written down once.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/core/AsciiCase.h"
#include "platform/core/HttpsGet.h"
#include "platform/core/HttpsUrl.h"

namespace {

struct CaseCase {
    const char* name;
    std::string_view text;
    std::string_view other;
    bool equals;      // EqualsIgnoringAsciiCase(text, other)
    bool startsWith;  // text begins with other
    bool endsWith;    // text ends with other
};

constexpr CaseCase kCaseCases[] = {
    {"SameBytes", "https://", "https://", true, true, true},
    {"UpperAgainstLower", "HTTPS://", "https://", true, true, true},
    {"LowerAgainstUpperPrefix", "retry-after: 120", "Retry-After:", false, true, false},
    {"PrefixLongerThanText", "http", "http://", false, false, false},
    {"EmptyOther", "abc", "", false, true, true},
    {"BothEmpty", "", "", true, true, true},
    {"SuffixInAnotherCase", "/domain/EXAMPLE.COM", "example.com", false, false, true},
    // Only A to Z fold: characters 32 apart that are no letters stay apart,
    // as do the UTF-8 bytes of "É" and "é" whatever the locale.
    {"BracketIsNoBrace", "[", "{", false, false, false},
    {"AtIsNoBacktick", "@x", "`x", false, false, false},
    {"AccentedLettersDoNotFold", "\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9", false, false, false},
    {"DifferentLength", "example.com.", "example.com", false, true, false},
};

TEST(AsciiCase, OneTableForEqualsStartsAndEnds) {
    for (const CaseCase& c : kCaseCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EqualsIgnoringAsciiCase(c.text, c.other), c.equals);
        EXPECT_EQ(StartsWithIgnoringAsciiCase(c.text, c.other), c.startsWith);
        EXPECT_EQ(EndsWithIgnoringAsciiCase(c.text, c.other), c.endsWith);
    }
}

TEST(AsciiCase, WideTextFoldsTheSameLetters) {
    EXPECT_TRUE(StartsWithIgnoringAsciiCase(std::wstring_view(L"HTTP://Example"), L"http://"));
    EXPECT_FALSE(StartsWithIgnoringAsciiCase(std::wstring_view(L"\u00C9x"), L"\u00E9x"));
    EXPECT_FALSE(StartsWithIgnoringAsciiCase(std::wstring_view(L"http:"), L"http://"));
}

TEST(AsciiCase, LowersOnlyAToZ) {
    EXPECT_EQ(ToAsciiLower('A'), 'a');
    EXPECT_EQ(ToAsciiLower('Z'), 'z');
    EXPECT_EQ(ToAsciiLower('z'), 'z');
    EXPECT_EQ(ToAsciiLower('['), '[');
    EXPECT_EQ(ToAsciiLower('@'), '@');
    EXPECT_EQ(ToAsciiLower('\xC9'), '\xC9');
}

struct UrlCase {
    const char* name;
    std::string_view url;
    bool https;      // IsHttpsUrl
    bool plainHttp;  // IsPlainHttpUrl
    std::string host;
};

const UrlCase kUrlCases[] = {
    {"Https", "https://rdap.example.net/domain/x", true, false, "rdap.example.net"},
    {"SchemeInAnyCase", "HTTPS://RDAP.Example.net/", true, false, "RDAP.Example.net"},
    // Two copies once disagreed here: a bare scheme names no server.
    {"BareHttps", "https://", false, false, ""},
    {"PathWithoutHost", "https:///domain/x", false, false, ""},
    {"PortOnly", "https://:443/", false, false, ""},
    // And here: the port is not part of the host a user reads.
    {"PortDropped", "https://rdap.example.net:8443/x", true, false, "rdap.example.net"},
    {"UserDropped", "https://user:pw@rdap.example.net/", true, false, "rdap.example.net"},
    {"Ipv6WithoutBrackets", "https://[2001:db8::1]:443/ip/x", true, false, "2001:db8::1"},
    {"QueryRightAfterHost", "https://rdap.example.net?x=1", true, false, "rdap.example.net"},
    {"FragmentRightAfterHost", "https://rdap.example.net#top", true, false, "rdap.example.net"},
    {"PlainHttp", "http://rdap.cctld.kg/", false, true, "rdap.cctld.kg"},
    {"PlainHttpInCapitals", "HTTP://rdap.cctld.kg", false, true, "rdap.cctld.kg"},
    {"BareHttp", "http://", false, false, ""},
    {"LongerSchemeStartingLikeHttps", "httpsx://a.example/", false, false, "a.example"},
    {"OtherScheme", "ftp://example.net/", false, false, "example.net"},
    {"NoScheme", "rdap.example.net/domain/x", false, false, ""},
    {"SchemeWithoutSlashes", "https:rdap.example.net", false, false, ""},
    {"LeadingBlank", " https://a.example/", false, false, "a.example"},
};

TEST(HttpsUrl, OneTableForSchemeAndHost) {
    for (const UrlCase& c : kUrlCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsHttpsUrl(c.url), c.https);
        EXPECT_EQ(IsPlainHttpUrl(c.url), c.plainHttp);
        EXPECT_EQ(HostOfUrl(c.url), c.host);
    }
}

// The limit a request runs under. Taking the wrong side of the choice
// leaves a request with no limit at all (0), which no request that ends on
// its own can show.
TEST(HttpsTimeLimit, CallersLimitElseTheDefault) {
    EXPECT_EQ(HttpsTimeLimitMs(HttpsSeams{}), kHttpsTimeLimitMs);
    EXPECT_NE(HttpsTimeLimitMs(HttpsSeams{}), 0u);
    HttpsSeams seams;
    seams.timeLimitMs = 300;
    EXPECT_EQ(HttpsTimeLimitMs(seams), 300u);
    seams.timeLimitMs = 200000;
    EXPECT_EQ(HttpsTimeLimitMs(seams), 200000u);
}

}  // namespace
