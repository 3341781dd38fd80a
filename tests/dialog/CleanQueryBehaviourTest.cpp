// Pasted queries in the window, the same on every backend: what the servers
// receive, and a transcript that is the clean query's own, byte for byte,
// with one line before it only when the query was cleaned.
#include <string>
#include <vector>

#include "CaseName.h"
#include "LocaleScope.h"
#include "WindowLookupTest.h"
#include "platform/core/PublicSuffix.h"

namespace {

struct PastedCase {
    const char* name;
    int kindButton;
    const char* pasted;  // UTF-8
    const char* clean;   // what a user would have typed for the same lookup
    // Compared whole, so it includes the keyword of the kind, the ASCII form of an
    // internationalized name and the line end, as in "nameserver ns1.example.com\r\n".
    std::string wire;    // the request the servers receive
    // Held without its line end, which the test adds.
    std::string note;    // the line before the lookup; empty: none
};

class PastedQueryTest : public WindowLookupTest, public testing::WithParamInterface<PastedCase> {
  protected:
    // Which part of a host is its domain depends on the suffix list: with co.uk as a suffix,
    // mail.example.co.uk gives example.co.uk. The constructor runs before SetUp and any lookup, so
    // the pinned list is named in time.
    PastedQueryTest() { UsePublicSuffixListFile(TARNBY_PINNED_PUBLIC_SUFFIX_LIST); }

    // Runs one lookup of the text in a cleared box; its transcript, and the
    // requests both servers received.
    std::string LookUp(int kindButton, const char* typed, std::vector<std::string>& requests) {
        // New servers for each call keep the requests of the clean lookup apart from those of the
        // pasted one.
        const FakeWhoisServer root(ServerScript::Reply("% root\n"));
        const FakeWhoisServer registry(ServerScript::Reply("% registry\n"));
        // The servers of an earlier call ended with its scope, so both routes must be set again to
        // the new ones.
        routes.Route(kRoot, root).Route(kRegistry, registry);
        std::string transcript;
        driver().RunModal(*dlg, [&] {
            // One dialog serves both lookups of a test; without this click the first transcript
            // could still stand before the second.
            driver().Click(*dlg, IDC_BUTTON_CLEAR);
            driver().Click(*dlg, kindButton);
            TypeQuery(Utf8ToWide(typed));
            driver().Click(*dlg, IDC_BUTTON_WHOIS);
            // A failure here leaves only the lambda: LookUp still gathers the requests and returns
            // an empty transcript.
            ASSERT_TRUE(WaitForIdle());
            transcript = Transcript();
        });
        // Both lists are joined so the caller need not know which server a kind asks, and a
        // request too many on either one breaks the comparison with a single entry.
        requests = root.Requests();
        const std::vector<std::string> more = registry.Requests();
        requests.insert(requests.end(), more.begin(), more.end());
        return transcript;
    }
};

TEST_P(PastedQueryTest, CleanQuerysTranscriptWithTheNoteBefore) {
    const PastedCase& c = GetParam();
    // Notes and transcripts are compared as UTF-8 bytes, and in a locale without the letter the
    // "ü" of a typed name would be echoed as "?". The scope spans both lookups.
    const LocaleScope locale("C.UTF-8");
    if (!locale.ok()) GTEST_SKIP() << "no UTF-8 locale here";
    std::vector<std::string> cleanRequests;
    const std::string cleanTranscript = LookUp(c.kindButton, c.clean, cleanRequests);
    // The clean run is the yardstick for what follows, so the test ends here if it is already off.
    ASSERT_EQ(cleanRequests, std::vector<std::string>{c.wire});
    // A note in the clean transcript would be carried into the expected text, so there must be
    // none.
    ASSERT_EQ(cleanTranscript.find("Looking up"), std::string::npos) << cleanTranscript;

    std::vector<std::string> requests;
    const std::string transcript = LookUp(c.kindButton, c.pasted, requests);
    EXPECT_EQ(requests, std::vector<std::string>{c.wire});
    // With no note the two transcripts must be equal outright, as for "  example.com \t", whose
    // outer blanks are dropped without a word.
    const std::string before = c.note.empty() ? "" : c.note + "\r\n";
    EXPECT_EQ(transcript, before + cleanTranscript);
}

// The literals with "ü" are split after \xBC because the "c" that follows is a hex digit and would
// be read into the escape. The registrar and raw cases have the same text in both spellings: they
// show that these kinds send a web address, a mail address or a trailing dot untouched.
INSTANTIATE_TEST_SUITE_P(
    Lookup, PastedQueryTest,
    testing::Values(
        PastedCase{"CleanDomainUnchanged", IDC_RADIO_DOMAIN, "example.com", "example.com",
                   "example.com\r\n", ""},
        PastedCase{"CleanWithBlanksUnchanged", IDC_RADIO_DOMAIN, "  example.com \t", "example.com",
                   "example.com\r\n", ""},
        PastedCase{"WebAddress", IDC_RADIO_DOMAIN, "https://www.example.com/path?q", "example.com",
                   "example.com\r\n",
                   "Looking up example.com, the domain of the web address typed"},
        PastedCase{"MailAddress", IDC_RADIO_DOMAIN, "abuse@mail.example.co.uk", "example.co.uk",
                   "example.co.uk\r\n",
                   "Looking up example.co.uk, the domain of the e-mail address typed"},
        PastedCase{"IdnWebAddressKeepsTheFormsLine", IDC_RADIO_DOMAIN,
                   "https://www.b\xC3\xBC"
                   "cher.example/",
                   "b\xC3\xBC"
                   "cher.example",
                   "xn--bcher-kva.example\r\n",
                   "Looking up b\xC3\xBC"
                   "cher.example, the domain of the web address typed"},
        PastedCase{"NameServerWebAddress", IDC_RADIO_NAMESERVER, "https://ns1.example.com/",
                   "ns1.example.com", "nameserver ns1.example.com\r\n",
                   "Looking up ns1.example.com, the host of the web address typed"},
        PastedCase{"NameServerTrailingDot", IDC_RADIO_NAMESERVER, "ns1.example.com.",
                   "ns1.example.com", "nameserver ns1.example.com\r\n",
                   "Looking up ns1.example.com, the name typed without its trailing dot"},
        PastedCase{"ZeroWidthSpace", IDC_RADIO_DOMAIN, "exam\xE2\x80\x8Bple.com\xE2\x80\x8E",
                   "example.com", "example.com\r\n",
                   "Looking up example.com, the name typed without its invisible characters"},
        PastedCase{"RegistrarAsTyped", IDC_RADIO_REGISTRAR, "https://www.example.com/",
                   "https://www.example.com/", "registrar https://www.example.com/\r\n", ""},
        PastedCase{"RawAsTyped", IDC_RADIO_RAW, "abuse@example.com.", "abuse@example.com.",
                   "abuse@example.com.\r\n", ""}),
    CaseName());

struct EmptyCase {
    const char* name;
    int kindButton;
    std::wstring typed;
};

class NothingLeftTest : public WindowLookupTest, public testing::WithParamInterface<EmptyCase> {};

TEST_P(NothingLeftTest, SaysEmptyQueryStringAndAsksNoServer) {
    const EmptyCase& c = GetParam();
    const FakeWhoisServer root(ServerScript::Reply("% root\n"));
    // One server stands behind both routes, so a single empty request list covers the domain and
    // the name server cases alike.
    routes.Route(kRoot, root).Route(kRegistry, root);
    driver().RunModal(*dlg, [&] {
        driver().Click(*dlg, c.kindButton);
        TypeQuery(c.typed);
        driver().Click(*dlg, IDC_BUTTON_WHOIS);
        // There is no WaitForIdle before this: the message must be in the box, and the dialog not
        // busy, as soon as the click returns.
        EXPECT_EQ(BoxText(), L"Empty query string!\r\n");
        EXPECT_FALSE(dlg->IsBusy());
    });
    EXPECT_TRUE(root.Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lookup, NothingLeftTest,
    testing::Values(EmptyCase{"OnlyInvisible", IDC_RADIO_DOMAIN, L"\u200B\uFEFF"},
                    EmptyCase{"WebAddressWithoutHost", IDC_RADIO_DOMAIN, L"https://"},
                    EmptyCase{"MailAddressWithoutHost", IDC_RADIO_NAMESERVER, L"abuse@"}),
    CaseName());

}  // namespace
