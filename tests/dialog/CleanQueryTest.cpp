// Queries as people paste them, read into what they mean: one table of the
// pure reading, on every backend (wide text is UTF-16 on Windows, UTF-32
// elsewhere), against the pinned public-suffix list.
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "platform/core/PublicSuffix.h"
#include "ui/CleanQuery.h"
#include "whois/QueryType.h"

namespace {

// A row gives the kind of query and the typed text, then both results of CleanQuery. The two
// results together tell the outcomes apart: a query with an empty note was accepted as it came, a
// query with a note was changed, and an empty query with an empty note means that nothing was left
// to look up.
struct CleanCase {
    const char* name;
    int queryType;
    std::wstring typed;
    std::wstring query;  // empty: nothing left
    // The whole line is compared, so it repeats the cleaned query. An address names only its own
    // reason, even when invisible characters were removed as well. For a plain name the reasons
    // are joined in a fixed order, white space, invisible characters, trailing dot, as the
    // AllThree row shows.
    std::wstring note;   // empty: none
};

// Builds a row for text that must come back unchanged and without a note, so that the text is
// written once and the two fields cannot drift apart.
CleanCase Kept(const char* name, int queryType, std::wstring typed) {
    // The copy has to be made before the return, which moves from typed; reading typed again after
    // that move would give an unspecified value.
    std::wstring query = typed;
    return {name, queryType, std::move(typed), std::move(query), L""};
}

// In this table only these two kinds have rows whose text changes. The registrar, raw and IP rows
// are all Kept, even where the text holds a web address, a trailing dot or a zero-width space.
constexpr int kDomain = QueryType::Domain;
constexpr int kNameServer = QueryType::NameServer;

// These are the ends of the notes for addresses; a row puts "Looking up " and the cleaned query in
// front. A domain query cuts the host down to its domain and says "domain".
const std::wstring kWebDomain = L", the domain of the web address typed";
const std::wstring kMailDomain = L", the domain of the e-mail address typed";
const std::wstring kWebHost = L", the host of the web address typed";
const std::wstring kMailHost = L", the host of the e-mail address typed";

class CleanQueryCase : public testing::TestWithParam<CleanCase> {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a list that cannot be used
        // shows up as such and not as a wrong domain in the rows that depend on it.
        ASSERT_TRUE(UsePublicSuffixListFile(TARNBY_PINNED_PUBLIC_SUFFIX_LIST));
    }
};

TEST_P(CleanQueryCase, QueryAndNote) {
    const CleanCase& c = GetParam();
    // The function is called directly, with no window or server, so a failure here lies in the
    // reading of the text or in the suffix list.
    const CleanedQuery cleaned = CleanQuery(c.queryType, c.typed);
    // Both checks are non-fatal, so a failing row reports its query and its note together.
    EXPECT_EQ(cleaned.query, c.query);
    EXPECT_EQ(cleaned.note, c.note);
}

INSTANTIATE_TEST_SUITE_P(
    Form, CleanQueryCase,
    testing::Values(
        Kept("CleanDomain", kDomain, L"example.com"),
        Kept("CleanHostInDomainQuery", kDomain, L"www.example.co.uk"),
        Kept("CleanNameServer", kNameServer, L"ns1.example.com"),
        Kept("CleanIdn", kDomain, L"b\u00FCcher.example"),
        Kept("JoinersKept", kDomain, L"\u0915\u094D\u200D\u0937.example"),
        Kept("NonJoinerKept", kDomain, L"\u0646\u0627\u200C\u0645.example"),
        Kept("RootDotAlone", kDomain, L"."),
        Kept("RegistrarUrlAsTyped", QueryType::Registrar, L"https://www.example.com/"),
        Kept("RawTrailingDotAsTyped", QueryType::Raw, L"example.com."),
        Kept("RawMailAsTyped", QueryType::Raw, L"abuse@example.com"),
        Kept("IpAsTyped", QueryType::Ip, L"\u200B192.0.2.1"),
        CleanCase{"WebAddress", kDomain, L"https://www.example.com/path?q", L"example.com",
                  L"Looking up example.com" + kWebDomain},
        CleanCase{"WebAddressOfTheDomain", kDomain, L"http://example.com", L"example.com",
                  L"Looking up example.com" + kWebDomain},
        CleanCase{"WebAddressUserPortFragment", kDomain,
                  L"http://user:pw@shop.example.co.uk:8080/a#b", L"example.co.uk",
                  L"Looking up example.co.uk" + kWebDomain},
        CleanCase{"WebAddressCaseKept", kDomain, L"HTTPS://WWW.Example.COM/", L"Example.COM",
                  L"Looking up Example.COM" + kWebDomain},
        CleanCase{"WebAddressUnderException", kDomain, L"https://www.city.kawasaki.jp/",
                  L"city.kawasaki.jp", L"Looking up city.kawasaki.jp" + kWebDomain},
        CleanCase{"WebAddressIdnHost", kDomain, L"https://www.b\u00FCcher.example/",
                  L"b\u00FCcher.example", L"Looking up b\u00FCcher.example" + kWebDomain},
        CleanCase{"WebAddressIdnSuffix", kDomain, L"https://shop.\u516C\u53F8.cn/",
                  L"shop.\u516C\u53F8.cn", L"Looking up shop.\u516C\u53F8.cn" + kWebDomain},
        CleanCase{"WebAddressIdeographicDots", kDomain, L"https://www\u3002example\u3002com/",
                  L"example\u3002com", L"Looking up example\u3002com" + kWebDomain},
        CleanCase{"WebAddressALabels", kDomain, L"https://www.xn--e1afmkfd.xn--p1ai/",
                  L"xn--e1afmkfd.xn--p1ai", L"Looking up xn--e1afmkfd.xn--p1ai" + kWebDomain},
        CleanCase{"WebAddressOfASuffix", kDomain, L"https://co.uk/", L"co.uk",
                  L"Looking up co.uk" + kWebDomain},
        CleanCase{"WebAddressTrailingDot", kDomain, L"https://www.example.com./", L"example.com",
                  L"Looking up example.com" + kWebDomain},
        CleanCase{"WebAddressOfAnAddress", kDomain, L"https://192.0.2.1/", L"192.0.2.1",
                  L"Looking up 192.0.2.1" + kWebDomain},
        CleanCase{"WebAddressOfAnIpv6Address", kDomain, L"https://[2001:db8::1]:443/",
                  L"2001:db8::1", L"Looking up 2001:db8::1" + kWebDomain},
        CleanCase{"MailAddress", kDomain, L"abuse@mail.example.co.uk", L"example.co.uk",
                  L"Looking up example.co.uk" + kMailDomain},
        CleanCase{"MailtoLink", kDomain, L"mailto:abuse@example.com?subject=spam", L"example.com",
                  L"Looking up example.com" + kMailDomain},
        CleanCase{"MailHeader", kDomain, L"Abuse Desk <abuse@mx.example.com>", L"example.com",
                  L"Looking up example.com" + kMailDomain},
        CleanCase{"NameServerWebAddress", kNameServer, L"https://ns1.example.com/",
                  L"ns1.example.com", L"Looking up ns1.example.com" + kWebHost},
        CleanCase{"NameServerMailAddress", kNameServer, L"hostmaster@ns1.example.co.uk",
                  L"ns1.example.co.uk", L"Looking up ns1.example.co.uk" + kMailHost},
        CleanCase{"TrailingDot", kDomain, L"example.com.", L"example.com",
                  L"Looking up example.com, the name typed without its trailing dot"},
        CleanCase{"NameServerTrailingDot", kNameServer, L"ns1.example.com.", L"ns1.example.com",
                  L"Looking up ns1.example.com, the name typed without its trailing dot"},
        CleanCase{"OnlyOneTrailingDot", kDomain, L"example.com..", L"example.com.",
                  L"Looking up example.com., the name typed without its trailing dot"},
        CleanCase{"ZeroWidthSpacesAtTheEnds", kDomain, L"\u200Bexample.com\u200B", L"example.com",
                  L"Looking up example.com, the name typed without its invisible characters"},
        CleanCase{"ByteOrderMarkInside", kDomain, L"\uFEFFexam\uFEFFple.com", L"example.com",
                  L"Looking up example.com, the name typed without its invisible characters"},
        CleanCase{"DirectionMarks", kDomain, L"\u200Fexample.com\u200E\u202C\u2066", L"example.com",
                  L"Looking up example.com, the name typed without its invisible characters"},
        CleanCase{"NoBreakSpaceAtTheEnd", kDomain, L"example.com\u00A0", L"example.com",
                  L"Looking up example.com, the name typed without its white space"},
        CleanCase{"IdeographicSpaceAtTheStart", kDomain, L"\u3000example.com", L"example.com",
                  L"Looking up example.com, the name typed without its white space"},
        CleanCase{"SpaceBehindAnInvisibleCharacter", kDomain, L"\u200B example.com", L"example.com",
                  L"Looking up example.com, the name typed without its white space and invisible "
                  L"characters"},
        CleanCase{"AllThree", kDomain, L"\u00A0exam\u200Bple.com.", L"example.com",
                  L"Looking up example.com, the name typed without its white space, invisible "
                  L"characters and trailing dot"},
        CleanCase{"InvisibleInWebAddress", kDomain, L"\u200Bhttps://www.example.com/\u200B",
                  L"example.com", L"Looking up example.com" + kWebDomain},
        CleanCase{"OnlyInvisible", kDomain, L"\u200B\uFEFF", L"", L""},
        CleanCase{"WebAddressWithoutHost", kDomain, L"https://", L"", L""},
        CleanCase{"WebAddressWithoutHostButPath", kNameServer, L"https:///path", L"", L""},
        CleanCase{"MailAddressWithoutHost", kDomain, L"abuse@", L"", L""},
        CleanCase{"RootDotAfterInvisible", kDomain, L"\u200B.", L".",
                  L"Looking up ., the name typed without its invisible characters"}),
    CaseName());

}  // namespace
