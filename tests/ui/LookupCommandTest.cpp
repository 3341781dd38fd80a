// Whole lookups started and stopped from the main window, against loopback
// servers: what the box shows, byte for byte, and the window's state.
#include <QButtonGroup>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "CaseName.h"
#include "FailureCases.h"
#include "GoogleChain.h"
#include "LocaleScope.h"
#include "LookupFixture.h"
#include "platform/core/Thread.h"
#include "whois/StopSignal.h"

namespace {

using namespace std::chrono_literals;

// A resolver that holds its caller until the test lets it go.
class HeldResolve {
  public:
    std::function<std::optional<AddressList>(const std::string&)> Resolver(AddressList answer) {
        return [state = m_state, answer](const std::string&) {
            std::unique_lock lock(state->mutex);
            state->entered = true;
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return state->released; });
            return std::optional<AddressList>(answer);
        };
    }
    bool Entered() const {
        const std::lock_guard lock(m_state->mutex);
        return m_state->entered;
    }
    void Release() {
        const std::lock_guard lock(m_state->mutex);
        m_state->released = true;
        m_state->changed.notify_all();
    }
    ~HeldResolve() { Release(); }

  private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool entered = false;
        bool released = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

TEST_F(LookupTest, ThreeServerChainShowsEachServersReplyInTurnThenFinished) {
    const GoogleChain chain;
    routes.Route(kRoot, chain.rootServer).Route(kRegistry, chain.registryServer);
    routes.Route("whois.markmonitor.com", chain.registrarServer);

    TypeQuery("google.com");
    PressKey(*dlg, Qt::Key_Return);
    EXPECT_TRUE(dlg->IsBusy());
    EXPECT_EQ(dlg->GetDlgItemText(IDC_BUTTON_WHOIS), L"Stop");
    ASSERT_TRUE(WaitForIdle());

    EXPECT_EQ(CopiedTranscript(), Banner(kRoot) + Shown(chain.root) + Banner(kRegistry) +
                                      Shown(chain.registry) + Banner("whois.markmonitor.com") +
                                      Shown(chain.registrar));
    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_EQ(shownBoxes[0].text, L"Finished!");
    EXPECT_EQ(dlg->GetDlgItemText(IDC_BUTTON_WHOIS), L"Whois");
    EXPECT_EQ(chain.rootServer.Requests(), std::vector<std::string>{"google.com\r\n"});
    EXPECT_EQ(chain.registryServer.Requests(), std::vector<std::string>{"domain google.com\r\n"});
}

TEST_F(LookupTest, WindowStaysBusyWhileFinishedIsOpen) {
    const FakeWhoisServer server(ServerScript::Reply("done\n"));
    routes.Route(kRoot, server);
    std::vector<bool> busyWhileOpen;
    MessageBoxSeam::SetAutoAnswer(
        [&](const std::wstring&, const std::wstring&) { busyWhileOpen.push_back(dlg->IsBusy()); });
    TypeQuery("example.com");
    Click(*dlg, IDC_BUTTON_WHOIS);
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(busyWhileOpen, std::vector<bool>{true});
}

// --- failures -------------------------------------------------------------------

class FailedLookup : public LookupTest, public testing::WithParamInterface<FailureCase> {
  protected:
    FailureServers servers;
};

TEST_P(FailedLookup, FailureTextStandsAfterTheBannerAndTheWindowIdles) {
    ExchangeSeams seams;
    GetParam().Arrange(kRoot, routes, seams, servers);
    dlg->SetExchangeSeamsForTesting(seams);

    TypeQuery("example.com");
    Click(*dlg, IDC_BUTTON_WHOIS);
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(CopiedTranscript(), Banner(kRoot) + GetParam().text + "\r\n");
    EXPECT_TRUE(shownBoxes.empty()) << "no Finished! after a failure";
}

INSTANTIATE_TEST_SUITE_P(Lookup, FailedLookup, testing::ValuesIn(kFailureCases), CaseName());

// --- stopping -------------------------------------------------------------------

TEST_F(LookupTest, StopBeforeTheFirstPassShowsOnlyTheCancelText) {
    const FakeWhoisServer server(ServerScript::Reply("never shown\n"));
    routes.Route(kRoot, server);
    HoldNextWorker();  // started only after the Stop click
    TypeQuery("example.com");
    Click(*dlg, IDC_BUTTON_WHOIS);
    Click(*dlg, IDC_BUTTON_WHOIS);
    EXPECT_FALSE(dlg->IsBusy()) << "idle at once, before the worker ends";
    ASSERT_TRUE(StartHeldWorker());

    ASSERT_TRUE(WaitFor([&] { return BoxText() == L"\r\n\r\nUser canceled\r\n"; }))
        << QString::fromStdWString(BoxText()).toStdString();
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(shownBoxes.empty());
}

TEST_F(LookupTest, StopDuringAReceiveShowsUserCanceledAfterTheBanner) {
    const FakeWhoisServer server(ServerScript::Silent());
    routes.Route(kRoot, server);
    TypeQuery("example.com");
    Click(*dlg, IDC_BUTTON_WHOIS);
    ASSERT_TRUE(WaitFor([&] { return !server.Requests().empty(); }));
    Click(*dlg, IDC_BUTTON_WHOIS);
    EXPECT_FALSE(dlg->IsBusy());
    EXPECT_EQ(dlg->GetDlgItemText(IDC_BUTTON_WHOIS), L"Whois");

    const std::string expected = Banner(kRoot) + "User canceled!\r\n";
    ASSERT_TRUE(WaitFor([&] { return CopiedTranscript() == expected; }));
    EXPECT_TRUE(shownBoxes.empty());
}

TEST_F(LookupTest, StopBetweenPassesEndsWithoutTheNextBanner) {
    const FakeWhoisServer first(ServerScript::Reply("whois:        second.example\n"));
    const FakeWhoisServer second(ServerScript::Reply("never shown\n"));
    routes.Route(kRoot, first).Route("second.example", second);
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

TEST_F(LookupTest, AutoClearOnStopEmptiesTheBoxBeforeTheCancelText) {
    const FakeWhoisServer server(ServerScript::Silent());
    routes.Route(kRoot, server);
    TypeQuery("example.com");
    Click(*dlg, IDC_BUTTON_WHOIS);
    ASSERT_TRUE(WaitFor([&] { return !server.Requests().empty(); }));
    ASSERT_TRUE(WaitFor([&] { return !BoxText().empty(); }));
    Check(IDC_CHECK_AUTOCLEAR, true);
    Button(IDC_BUTTON_WHOIS)->click();
    EXPECT_EQ(BoxText(), L"") << "emptied by the Stop click itself";
    ASSERT_TRUE(WaitFor([&] { return CopiedTranscript() == "User canceled!\r\n"; }));
}

TEST_F(LookupTest, AutoClearOnWhoisEmptiesTheBoxFirst) {
    const FakeWhoisServer server(ServerScript::Reply("fresh\n"));
    routes.Route(kRoot, server);
    dlg->AppendOutput("%s", "an earlier lookup");
    Check(IDC_CHECK_AUTOCLEAR, true);
    TypeQuery("example.com");
    Click(*dlg, IDC_BUTTON_WHOIS);
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(CopiedTranscript(), Banner(kRoot) + "fresh\r\n\r\n");
}

TEST_F(LookupTest, WithoutAutoClearANewLookupFollowsTheLastOne) {
    const FakeWhoisServer server(ServerScript::Reply("again\n"));
    routes.Route(kRoot, server);
    TypeQuery("example.com");
    for (int lookup = 0; lookup < 2; ++lookup) {
        Click(*dlg, IDC_BUTTON_WHOIS);
        ASSERT_TRUE(WaitForIdle());
    }
    const std::string one = Banner(kRoot) + "again\r\n\r\n";
    EXPECT_EQ(CopiedTranscript(), one + one);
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

// --- mended faults ------------------------------------------------------------------

TEST_F(LookupTest, StoppedLookupWritesNothingOnceANewerOneHasStarted) {
    const FakeWhoisServer stale(ServerScript::Reply("stale reply\n"));
    const FakeWhoisServer fresh(ServerScript::Silent());
    HeldResolve held;
    // The first worker's job holds the probe; it goes when that worker ends.
    std::weak_ptr<int> staleAlive;
    {
        auto probe = std::make_shared<int>(0);
        staleAlive = probe;
        ExchangeSeams staleSeams;
        staleSeams.resolve = [probe, resolve = held.Resolver(AddressList{stale.Endpoint()})](
                                 const std::string& name) { return resolve(name); };
        dlg->SetExchangeSeamsForTesting(staleSeams);
    }
    TypeQuery("example.com");
    Click(*dlg, IDC_BUTTON_WHOIS);
    ASSERT_TRUE(WaitFor([&] { return held.Entered(); }));
    Click(*dlg, IDC_BUTTON_WHOIS);  // Stop: the first worker is still resolving

    routes.Route(kRoot, fresh);
    ExchangeSeams freshSeams;
    freshSeams.resolve = routes.Resolver();
    freshSeams.tick = [] { return 0u; };  // its silent server never times out
    dlg->SetExchangeSeamsForTesting(freshSeams);
    Check(IDC_CHECK_AUTOCLEAR, true);
    Click(*dlg, IDC_BUTTON_WHOIS);  // resets the one stop signal
    ASSERT_TRUE(WaitFor([&] { return !fresh.Requests().empty(); }));
    ASSERT_TRUE(WaitFor([&] { return CopiedTranscript() == Banner(kRoot); }));

    // The first worker goes on now, with the signal clear again.
    held.Release();
    ASSERT_TRUE(WaitFor([&] { return staleAlive.expired(); })) << "first worker still running";
    EXPECT_TRUE(stale.Requests().empty()) << "a stopped lookup asked its server";
    EXPECT_EQ(CopiedTranscript(), Banner(kRoot));
    EXPECT_TRUE(dlg->IsBusy()) << "the stopped lookup idled the running one";
    EXPECT_EQ(dlg->GetDlgItemText(IDC_BUTTON_WHOIS), L"Stop");

    Check(IDC_CHECK_AUTOCLEAR, false);
    Click(*dlg, IDC_BUTTON_WHOIS);
    ASSERT_TRUE(
        WaitFor([&] { return CopiedTranscript() == Banner(kRoot) + "User canceled!\r\n"; }));
}

TEST_F(LookupTest, ThreadThatCannotStartIsReportedAndTheWindowIdles) {
    SetBeginThreadFailsForTesting(true);
    TypeQuery("example.com");
    Click(*dlg, IDC_BUTTON_WHOIS);
    SetBeginThreadFailsForTesting(false);
    EXPECT_FALSE(dlg->IsBusy());
    EXPECT_EQ(dlg->GetDlgItemText(IDC_BUTTON_WHOIS), L"Whois");
    EXPECT_TRUE(dlg->IsWindowEnabled(IDC_EDIT_QUERY));
    ASSERT_EQ(shownBoxes.size(), 1u);
    EXPECT_EQ(shownBoxes[0].text, L"Could not start the lookup.");
    EXPECT_EQ(BoxText(), L"");
}

TEST_F(LookupTest, ClearWhileALookupRunsLeavesItsNextLinesAtTheTop) {
    const FakeWhoisServer server(ServerScript::Reply("one\ntwo\n"));
    routes.Route(kRoot, server);
    TypeQuery("example.com");
    Click(*dlg, IDC_BUTTON_WHOIS);
    ASSERT_TRUE(HoldWorkerAfterLines(4));  // the banner; the reply waits
    Button(IDC_BUTTON_CLEAR)->click();
    ASSERT_TRUE(WaitForIdle());
    EXPECT_EQ(CopiedTranscript(), "one\r\ntwo\r\n\r\n");
}

}  // namespace
