// Internationalized names typed into the form, the same on every backend:
// the exact bytes each kind of query puts on the wire, the line naming both
// forms, and names that have no ASCII form.
#include "CaseName.h"
#include "LocaleScope.h"
#include "WindowLookupTest.h"

namespace {

struct IdnCase {
    const char* name;
    const char* locale;
    const char* typed;  // UTF-8
    int kindButton;
    std::string wire;       // the request line the server receives; empty: none
    std::string firstLine;  // the transcript's first line
};

class IdnQueryTest : public WindowLookupTest, public testing::WithParamInterface<IdnCase> {};

TEST_P(IdnQueryTest, WireBytesAndFirstLine) {
    const IdnCase& c = GetParam();
    const LocaleScope locale(c.locale);
    if (!locale.ok()) GTEST_SKIP() << "no locale " << c.locale << " here";
    // The root answers Domain and Raw queries, the registry Name Server and
    // Registrar ones; neither names a further server.
    const FakeWhoisServer root(ServerScript::Reply("% root\n"));
    const FakeWhoisServer registry(ServerScript::Reply("% registry\n"));
    routes.Route(kRoot, root).Route(kRegistry, registry);

    std::string transcript;
    driver().RunModal(*dlg, [&] {
        driver().Click(*dlg, c.kindButton);
        TypeQuery(Utf8ToWide(c.typed));
        driver().Click(*dlg, IDC_BUTTON_WHOIS);
        ASSERT_TRUE(WaitForIdle());
        transcript = Transcript();
    });

    EXPECT_EQ(transcript.substr(0, transcript.find("\r\n")), c.firstLine);
    std::vector<std::string> requests = root.Requests();
    const std::vector<std::string> registryRequests = registry.Requests();
    requests.insert(requests.end(), registryRequests.begin(), registryRequests.end());
    if (c.wire.empty()) {
        EXPECT_TRUE(requests.empty());
        EXPECT_EQ(transcript, c.firstLine + "\r\n") << "a rejected name ends the lookup";
        EXPECT_TRUE(Boxes().empty());
    } else {
        EXPECT_EQ(requests, std::vector<std::string>{c.wire});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lookup, IdnQueryTest,
    testing::Values(
        IdnCase{"German", "C.UTF-8", "bücher.example", IDC_RADIO_DOMAIN,
                "xn--bcher-kva.example\r\n", "Query: xn--bcher-kva.example (bücher.example)"},
        // The A-label comes from the form's wide text, so a code page without
        // the letter cannot spoil it; only the echo of the typed form shows
        // '?'. No locale name sets such a code page on Windows.
        IdnCase{"GermanInAsciiLocale", "C", "bücher.example", IDC_RADIO_DOMAIN,
                "xn--bcher-kva.example\r\n", "Query: xn--bcher-kva.example (b?cher.example)"},
        IdnCase{"Cyrillic", "C.UTF-8", "пример.рф", IDC_RADIO_DOMAIN, "xn--e1afmkfd.xn--p1ai\r\n",
                "Query: xn--e1afmkfd.xn--p1ai (пример.рф)"},
        IdnCase{"GreekFinalSigmaKept", "C.UTF-8", "βόλος.example", IDC_RADIO_DOMAIN,
                "xn--nxasmm1c.example\r\n", "Query: xn--nxasmm1c.example (βόλος.example)"},
        IdnCase{"SharpSKept", "C.UTF-8", "faß.example", IDC_RADIO_DOMAIN, "xn--fa-hia.example\r\n",
                "Query: xn--fa-hia.example (faß.example)"},
        IdnCase{"MixedCaseLowered", "C.UTF-8", "BÜcher.Example", IDC_RADIO_DOMAIN,
                "xn--bcher-kva.example\r\n", "Query: xn--bcher-kva.example (BÜcher.Example)"},
        IdnCase{"NameServerWithKeyword", "C.UTF-8", "ns1.bücher.com", IDC_RADIO_NAMESERVER,
                "nameserver ns1.xn--bcher-kva.com\r\n",
                "Query: ns1.xn--bcher-kva.com (ns1.bücher.com)"},
        IdnCase{"ALabelTypedAsSuch", "C.UTF-8", "xn--bcher-kva.example", IDC_RADIO_DOMAIN,
                "xn--bcher-kva.example\r\n", ""},
        IdnCase{"RegistrarGoesAsTyped", "C.UTF-8", "Bücher GmbH", IDC_RADIO_REGISTRAR,
                "registrar Bücher GmbH\r\n", ""},
        IdnCase{"RawGoesAsTyped", "C.UTF-8", "bücher.example", IDC_RADIO_RAW, "bücher.example\r\n",
                ""},
        IdnCase{"EmojiRejected", "C.UTF-8", "\xF0\x9F\x92\xA9.example", IDC_RADIO_DOMAIN, "",
                "Cannot convert \xF0\x9F\x92\xA9.example to an ASCII name: "
                "a domain name cannot hold the character U+1F4A9"},
        // What a host name cannot hold is refused, not dropped or sent.
        IdnCase{"BlankRejected", "C.UTF-8", "bücher de", IDC_RADIO_DOMAIN, "",
                "Cannot convert bücher de to an ASCII name: a domain name has no blanks"},
        IdnCase{"UnderscoreRejected", "C.UTF-8", "bü_cher.example", IDC_RADIO_DOMAIN, "",
                "Cannot convert bü_cher.example to an ASCII name: a domain name has no "
                "underscores"},
        IdnCase{"EmptyLabelRejected", "C.UTF-8", "bücher..example", IDC_RADIO_DOMAIN, "",
                "Cannot convert bücher..example to an ASCII name: a domain name has no two dots "
                "in a row"},
        IdnCase{"LabelOver63BytesRejected", "C.UTF-8",
                "ü"
                "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.example",
                IDC_RADIO_DOMAIN, "",
                "Cannot convert ü"
                "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.example to an "
                "ASCII name: a label would be longer than 63 bytes"}),
    CaseName());

}  // namespace
