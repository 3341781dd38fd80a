// What of a lookup only the toolkit's window can stage: the worker held
// between two of its calls to the window (the test runs the window's queued
// calls one at a time, which the Win32 dialog manager's own loop does not
// allow), a form no user can make (every query kind unchecked), and the
// process's POSIX locale. The lookups of every backend are in the behaviour
// suite (tests/dialog/LookupBehaviourTest.cpp).
#include <QButtonGroup>

#include "CaseName.h"
#include "LocaleScope.h"
#include "LookupFixture.h"
#include "whois/StopSignal.h"

namespace {

// --- held between two calls: each line handed over in a round trip of its own

TEST_F(LookupTest, StopBetweenPassesEndsWithoutTheNextBanner) {
    const FakeWhoisServer first(ServerScript::Reply("whois:        second.example\n"));
    const FakeWhoisServer second(ServerScript::Reply("never shown\n"));
    routes.Route(kRoot, first).Route("second.example", second);
    dlg->SetQueuedLinesForTesting(1);
    TypeQuery("example.com");
    Click(*dlg, IDC_BUTTON_WHOIS);
    // Banner and the first of the reply's two lines are in; the worker waits
    // to append the last, after which it comes to the head of the next pass.
    ASSERT_TRUE(HoldWorkerAfterLines(5));
    Button(IDC_BUTTON_WHOIS)->click();
    EXPECT_FALSE(dlg->IsBusy());

    const std::string expected =
        Banner(kRoot) + "whois:        second.example\r\n\r\n\r\n\r\nUser canceled\r\n";
    ASSERT_TRUE(WaitFor([&] { return CopiedTranscript() == expected; })) << CopiedTranscript();
    EXPECT_TRUE(second.Requests().empty());
    EXPECT_TRUE(shownBoxes.empty());
}

TEST_F(LookupTest, ClearWhileALookupRunsLeavesItsNextLinesAtTheTop) {
    const FakeWhoisServer server(ServerScript::Reply("one\ntwo\n"));
    routes.Route(kRoot, server);
    dlg->SetQueuedLinesForTesting(1);
    TypeQuery("example.com");
    Click(*dlg, IDC_BUTTON_WHOIS);
    ASSERT_TRUE(HoldWorkerAfterLines(4));  // the banner; "one" waits
    // "one" is handed over already: Clear takes it with the banner.
    Button(IDC_BUTTON_CLEAR)->click();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(CopiedTranscript(), "two\r\n\r\n");
}

// --- the form ---------------------------------------------------------------------

struct RejectedFormCase {
    const char* name;
    QString query;
    bool autoClear;
    bool noKindChecked;
    std::string shown;  // the whole box afterwards, which held "before\r\n"
};

class RejectedForm : public LookupTest, public testing::WithParamInterface<RejectedFormCase> {};

TEST_P(RejectedForm, MessageInTheBoxAndNoLookup) {
    const RejectedFormCase& row = GetParam();
    const FakeWhoisServer server(ServerScript::Reply("never\n"));
    routes.Route(kRoot, server);
    dlg->AppendOutput("before");
    Check(IDC_CHECK_AUTOCLEAR, row.autoClear);
    if (row.noKindChecked) {
        // The window never lets the user uncheck all five; the test does.
        QAbstractButton* domain = Button(IDC_RADIO_DOMAIN);
        if (domain->group()) domain->group()->setExclusive(false);
        domain->setChecked(false);
    }
    // A stop left set: a rejected form must not touch it.
    NamedEvent signal = NamedEvent::CreateOrOpen(StopSignalName());
    signal.Set();
    TypeQuery(row.query);

    Click(*dlg, IDC_BUTTON_WHOIS);
    EXPECT_FALSE(dlg->IsBusy());
    EXPECT_EQ(CopiedTranscript(), row.shown);
    EXPECT_TRUE(signal.IsSet());
    signal.Reset();
    EXPECT_TRUE(server.Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lookup, RejectedForm,
    testing::Values(
        RejectedFormCase{"Empty", "", false, false, "before\r\nEmpty query string!\r\n"},
        RejectedFormCase{"BlanksAndTabs", " \t  \t", false, false,
                         "before\r\nEmpty query string!\r\n"},
        RejectedFormCase{"EmptyWithAutoClear", "  ", true, false, "Empty query string!\r\n"},
        RejectedFormCase{"NoKindChecked", "example.com", false, true,
                         "before\r\nUnkown query type: 100\n\r\n"},
        RejectedFormCase{"NoKindCheckedWithAutoClear", "example.com", true, true,
                         "Unkown query type: 100\n\r\n"}),
    CaseName());

struct FormCase {
    const char* name;
    const char* locale;
    QString query;
    QString server;            // typed with "Specified Server" checked
    std::string sentRequest;   // what the server receives
    std::string routedServer;  // the trimmed, converted server name
    // Raw for a query that must go as typed: a Domain query holding letters
    // outside ASCII goes as its A-label.
    int kindButton = IDC_RADIO_DOMAIN;
};

class FormReading : public LookupTest, public testing::WithParamInterface<FormCase> {};

TEST_P(FormReading, TrimsAndConvertsQueryAndServer) {
    const FormCase& row = GetParam();
    const LocaleScope locale(row.locale);
    ASSERT_TRUE(locale.ok()) << row.locale;
    const FakeWhoisServer server(ServerScript::Reply("ok\n"));
    routes.Route(row.routedServer, server);
    Click(*dlg, row.kindButton);
    Click(*dlg, IDC_CHECK_SPECIFIED_SERVER);
    ServerBox()->lineEdit()->setText(row.server);
    TypeQuery(row.query);

    Click(*dlg, IDC_BUTTON_WHOIS);
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(server.Requests(), std::vector<std::string>{row.sentRequest});
}

INSTANTIATE_TEST_SUITE_P(
    Lookup, FormReading,
    testing::Values(
        FormCase{"BlanksAroundAndBetween", "C", " \t two  words \t ", "  whois.example.test\t",
                 "two  words\r\n", "whois.example.test"},
        FormCase{"UnrepresentableBecomesQuestionMark", "C", QString::fromUtf8("caf\u00e9.example"),
                 "whois.example.test", "caf?.example\r\n", "whois.example.test", IDC_RADIO_RAW},
        FormCase{"Utf8LocaleKeepsTheCharacter", "C.UTF-8", QString::fromUtf8("caf\u00e9.example"),
                 QString::fromUtf8("whois.\u00e9.test"), "caf\xc3\xa9.example\r\n",
                 "whois.\xc3\xa9.test", IDC_RADIO_RAW},
        // Ideographic space is white space to iswspace in a UTF-8 locale.
        FormCase{"WideWhiteSpaceTrimmed", "C.UTF-8", QString::fromUtf8("\u3000example.com\u3000"),
                 "whois.example.test", "example.com\r\n", "whois.example.test"}),
    CaseName());

}  // namespace
