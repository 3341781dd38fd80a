// Whole lookups started and stopped from the main window, against loopback
// servers, the same on every backend: what the box shows, byte for byte, and
// the window's state.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "CaseName.h"
#include "FailureCases.h"
#include "TestSockets.h"
#include "WindowLookupTest.h"

namespace {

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

// Short replies in the forms each level writes its referral in: every line
// is a call to the window, which under Wine can cost a tenth of a second (the
// real replies go through the worker in tests/whois).
TEST_F(WindowLookupTest, ThreeServerChainShowsEachServersReplyInTurnThenFinished) {
    const std::string rootReply = "% IANA WHOIS server\n\nwhois:        " + kRegistry + "\n";
    const std::string registryReply =
        "   Domain Name: EXAMPLE.COM\r\n   Registrar WHOIS Server: whois.registrar.test\r\n";
    const std::string registrarReply = "Domain Name: example.com\nRegistrar: Example\n";
    const FakeWhoisServer root(ServerScript::Reply(rootReply));
    const FakeWhoisServer registry(ServerScript::Reply(registryReply));
    const FakeWhoisServer registrar(ServerScript::Reply(registrarReply));
    routes.Route(kRoot, root).Route(kRegistry, registry).Route("whois.registrar.test", registrar);
    // Held, so the busy window can be seen before the chain runs.
    HoldNextWorker();
    driver().RunModal(*dlg, [&] {
        TypeQuery(L"example.com");
        driver().Focus(*dlg, IDC_EDIT_QUERY);
        driver().PressKey(*dlg, DriverKey::Enter);
        EXPECT_TRUE(dlg->IsBusy());
        EXPECT_EQ(dlg->GetDlgItemText(IDC_BUTTON_WHOIS), L"Stop");
        ASSERT_TRUE(StartHeldWorker());
        ASSERT_TRUE(WaitForIdle());

        EXPECT_EQ(Transcript(), Banner(kRoot) + Shown(rootReply) + Banner(kRegistry) +
                                    Shown(registryReply) + Banner("whois.registrar.test") +
                                    Shown(registrarReply));
        EXPECT_EQ(dlg->GetDlgItemText(IDC_BUTTON_WHOIS), L"Whois");
    });
    const std::vector<SeenBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Finished!");
    EXPECT_EQ(root.Requests(), std::vector<std::string>{"example.com\r\n"});
    EXPECT_EQ(registry.Requests(), std::vector<std::string>{"domain example.com\r\n"});
    EXPECT_EQ(registrar.Requests(), std::vector<std::string>{"example.com\r\n"});
}

TEST_F(WindowLookupTest, WindowStaysBusyWhileFinishedIsOpen) {
    const FakeWhoisServer server(ServerScript::Reply("done\n"));
    routes.Route(kRoot, server);
    // The box is answered on the window's thread; the test reads the record
    // once the window has gone idle after it.
    std::vector<bool> busyWhileOpen;
    MessageBoxSeam::SetAutoAnswer(
        [&](const std::wstring&, const std::wstring&) { busyWhileOpen.push_back(dlg->IsBusy()); });
    driver().RunModal(*dlg, [&] {
        TypeQuery(L"example.com");
        driver().Click(*dlg, IDC_BUTTON_WHOIS);
        ASSERT_TRUE(WaitForIdle());
    });
    EXPECT_EQ(busyWhileOpen, std::vector<bool>{true});
}

// --- failures

class FailedLookupTest : public WindowLookupTest, public testing::WithParamInterface<FailureCase> {
  protected:
    FailureServers servers;
};

TEST_P(FailedLookupTest, FailureTextStandsAfterTheBannerAndTheWindowIdles) {
    if (std::string_view(GetParam().name) == "Reset" && !ConnectionsCanBeReset()) {
        GTEST_SKIP() << "this system closes a zero-linger socket in order, so no reset can be "
                        "staged";
    }
    ExchangeSeams seams;
    GetParam().Arrange(kRoot, routes, seams, servers);
    UseSeams(seams);
    driver().RunModal(*dlg, [&] {
        TypeQuery(L"example.com");
        driver().Click(*dlg, IDC_BUTTON_WHOIS);
        ASSERT_TRUE(WaitForIdle());
        EXPECT_EQ(Transcript(), Banner(kRoot) + GetParam().text + "\r\n");
    });
    EXPECT_TRUE(Boxes().empty()) << "no Finished! after a failure";
}

INSTANTIATE_TEST_SUITE_P(Lookup, FailedLookupTest, testing::ValuesIn(kFailureCases), CaseName());

// --- stopping

TEST_F(WindowLookupTest, StopBeforeTheFirstPassShowsOnlyTheCancelText) {
    const FakeWhoisServer server(ServerScript::Reply("never shown\n"));
    routes.Route(kRoot, server);
    HoldNextWorker();  // started only after the Stop click
    driver().RunModal(*dlg, [&] {
        TypeQuery(L"example.com");
        driver().Click(*dlg, IDC_BUTTON_WHOIS);
        driver().Click(*dlg, IDC_BUTTON_WHOIS);
        EXPECT_FALSE(dlg->IsBusy()) << "idle at once, before the worker ends";
        ASSERT_TRUE(StartHeldWorker());
        EXPECT_TRUE(WaitForTranscript("\r\n\r\nUser canceled\r\n"));
    });
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(WindowLookupTest, StopDuringAReceiveShowsUserCanceledAfterTheBanner) {
    const FakeWhoisServer server(ServerScript::Silent());
    routes.Route(kRoot, server);
    driver().RunModal(*dlg, [&] {
        TypeQuery(L"example.com");
        driver().Click(*dlg, IDC_BUTTON_WHOIS);
        ASSERT_TRUE(driver().WaitFor("the root server to be asked",
                                     [&] { return !server.Requests().empty(); }));
        driver().Click(*dlg, IDC_BUTTON_WHOIS);
        EXPECT_FALSE(dlg->IsBusy());
        EXPECT_EQ(dlg->GetDlgItemText(IDC_BUTTON_WHOIS), L"Whois");
        EXPECT_TRUE(WaitForTranscript(Banner(kRoot) + "User canceled!\r\n"));
    });
    EXPECT_TRUE(Boxes().empty());
}

struct StopKeyCase {
    const char* name;
    DriverKey key;
};

class StopWorkerKeyTest : public WindowLookupTest,
                          public testing::WithParamInterface<StopKeyCase> {};

// The keyboard suite's stop starts no worker; here the key's stop reaches a
// running one and the transcript.
TEST_P(StopWorkerKeyTest, TheKeyStopsARunningWorker) {
    const FakeWhoisServer silent(ServerScript::Silent());
    routes.Route(kRoot, silent);
    driver().RunModal(*dlg, [&] {
        TypeQuery(L"example.com");
        driver().Focus(*dlg, IDC_EDIT_QUERY);
        driver().PressKey(*dlg, DriverKey::Enter);
        ASSERT_TRUE(dlg->IsBusy());
        EXPECT_EQ(dlg->GetFocusId(), IDC_BUTTON_WHOIS);
        ASSERT_TRUE(driver().WaitFor("the root server to be asked",
                                     [&] { return !silent.Requests().empty(); }));

        driver().PressKey(*dlg, GetParam().key);
        EXPECT_FALSE(dlg->IsBusy());
        EXPECT_EQ(dlg->GetDlgItemText(IDC_BUTTON_WHOIS), L"Whois");
        EXPECT_TRUE(WaitForTranscript(Banner(kRoot) + "User canceled!\r\n"));
        // The worker's end leaves the query box as the stop left it: ready
        // for the next query, typed over the last one.
        EXPECT_EQ(dlg->GetFocusId(), IDC_EDIT_QUERY);
        EXPECT_TRUE(driver().HasSystemFocus(*dlg, IDC_EDIT_QUERY));
        EXPECT_EQ(driver().SelectedText(*dlg, IDC_EDIT_QUERY), L"example.com");
    });
}

INSTANTIATE_TEST_SUITE_P(Keys, StopWorkerKeyTest,
                         testing::Values(StopKeyCase{"Enter", DriverKey::Enter},
                                         StopKeyCase{"Space", DriverKey::Space}),
                         CaseName());

TEST_F(WindowLookupTest, AutoClearOnStopEmptiesTheBoxBeforeTheCancelText) {
    const FakeWhoisServer server(ServerScript::Silent());
    routes.Route(kRoot, server);
    driver().RunModal(*dlg, [&] {
        TypeQuery(L"example.com");
        driver().Click(*dlg, IDC_BUTTON_WHOIS);
        // Asked, the banner is handed over: the worker waits for the reply.
        ASSERT_TRUE(driver().WaitFor("the root server to be asked",
                                     [&] { return !server.Requests().empty(); }));
        ASSERT_TRUE(WaitForTranscript(Banner(kRoot)));
        Check(IDC_CHECK_AUTOCLEAR, true);
        // The click empties the box before the stopped worker adds its
        // line: emptied later, the box would end empty; never, it would
        // keep the banner.
        driver().Click(*dlg, IDC_BUTTON_WHOIS);
        EXPECT_TRUE(WaitForTranscript("User canceled!\r\n"));
    });
}

TEST_F(WindowLookupTest, AutoClearOnWhoisEmptiesTheBoxFirst) {
    const FakeWhoisServer server(ServerScript::Reply("fresh\n"));
    routes.Route(kRoot, server);
    driver().RunModal(*dlg, [&] {
        dlg->AppendOutput("%s", "an earlier lookup");
        Check(IDC_CHECK_AUTOCLEAR, true);
        TypeQuery(L"example.com");
        driver().Click(*dlg, IDC_BUTTON_WHOIS);
        ASSERT_TRUE(WaitForIdle());
        EXPECT_EQ(Transcript(), Banner(kRoot) + "fresh\r\n\r\n");
    });
}

TEST_F(WindowLookupTest, WithoutAutoClearANewLookupFollowsTheLastOne) {
    const FakeWhoisServer server(ServerScript::Reply("again\n"));
    routes.Route(kRoot, server);
    driver().RunModal(*dlg, [&] {
        TypeQuery(L"example.com");
        for (int lookup = 0; lookup < 2; ++lookup) {
            driver().Click(*dlg, IDC_BUTTON_WHOIS);
            ASSERT_TRUE(WaitForIdle());
        }
        const std::string one = Banner(kRoot) + "again\r\n\r\n";
        EXPECT_EQ(Transcript(), one + one);
    });
}

// --- mended faults

TEST_F(WindowLookupTest, StoppedLookupWritesNothingOnceANewerOneHasStarted) {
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
        UseSeams(staleSeams);
    }
    driver().RunModal(*dlg, [&] {
        TypeQuery(L"example.com");
        driver().Click(*dlg, IDC_BUTTON_WHOIS);
        ASSERT_TRUE(
            driver().WaitFor("the first worker to resolve", [&] { return held.Entered(); }));
        driver().Click(*dlg, IDC_BUTTON_WHOIS);  // Stop: the first worker is still resolving

        routes.Route(kRoot, fresh);
        ExchangeSeams freshSeams;
        freshSeams.tick = [] { return 0u; };  // its silent server never times out
        UseSeams(freshSeams);
        Check(IDC_CHECK_AUTOCLEAR, true);
        driver().Click(*dlg, IDC_BUTTON_WHOIS);  // resets the one stop signal
        ASSERT_TRUE(driver().WaitFor("the second lookup to ask its server",
                                     [&] { return !fresh.Requests().empty(); }));
        ASSERT_TRUE(WaitForTranscript(Banner(kRoot)));

        // The first worker goes on now, with the signal clear again.
        held.Release();
        ASSERT_TRUE(
            driver().WaitFor("the first worker to end", [&] { return staleAlive.expired(); }));
        EXPECT_TRUE(stale.Requests().empty()) << "a stopped lookup asked its server";
        EXPECT_EQ(Transcript(), Banner(kRoot));
        EXPECT_TRUE(dlg->IsBusy()) << "the stopped lookup idled the running one";
        EXPECT_EQ(dlg->GetDlgItemText(IDC_BUTTON_WHOIS), L"Stop");

        Check(IDC_CHECK_AUTOCLEAR, false);
        driver().Click(*dlg, IDC_BUTTON_WHOIS);
        EXPECT_TRUE(WaitForTranscript(Banner(kRoot) + "User canceled!\r\n"));
    });
}

TEST_F(WindowLookupTest, ThreadThatCannotStartIsReportedAndTheWindowIdles) {
    driver().RunModal(*dlg, [&] {
        TypeQuery(L"example.com");
        SetBeginThreadFailsForTesting(true);
        driver().Click(*dlg, IDC_BUTTON_WHOIS);
        SetBeginThreadFailsForTesting(false);
        EXPECT_FALSE(dlg->IsBusy());
        EXPECT_EQ(dlg->GetDlgItemText(IDC_BUTTON_WHOIS), L"Whois");
        EXPECT_TRUE(dlg->IsWindowEnabled(IDC_EDIT_QUERY));
        EXPECT_EQ(BoxText(), L"");
    });
    const std::vector<SeenBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Could not start the lookup.");
}

}  // namespace
