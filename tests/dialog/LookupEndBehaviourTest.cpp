// How a lookup ends, the same on every backend: every way leaves the
// keyboard focus in the query box with its text selected, so the next query
// can be typed at once; and closing the window mid-lookup ends the window
// at once, while the worker ends without ever reaching it again, even once
// the dialog object is gone.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "CaseName.h"
#include "WindowLookupTest.h"

namespace {

// --- the focus after a lookup

class FocusAfterLookupTest : public WindowLookupTest {
  protected:
    void ExpectQueryFocusedAndSelected(const std::wstring& text) {
        EXPECT_EQ(dlg->GetFocusId(), IDC_EDIT_QUERY);
        EXPECT_TRUE(driver().HasSystemFocus(*dlg, IDC_EDIT_QUERY));
        EXPECT_EQ(dlg->GetDlgItemText(IDC_EDIT_QUERY), text);
        EXPECT_EQ(driver().SelectedText(*dlg, IDC_EDIT_QUERY), text);
    }
};

enum class End { FinishedClosed, FailureLine, Stop };

struct EndCase {
    const char* name;
    End end;
};

class EachEndTest : public FocusAfterLookupTest, public testing::WithParamInterface<EndCase> {
  protected:
    // Starts a lookup from the button and returns once it has ended as the
    // case says.
    void RunToTheEnd() {
        switch (GetParam().end) {
            case End::FinishedClosed:
                routes.Route(kRoot, replying);
                driver().Click(*dlg, IDC_BUTTON_WHOIS);
                ASSERT_TRUE(WaitForIdle());
                ASSERT_EQ(Boxes().size(), 1u);
                break;
            case End::FailureLine:
                routes.Route(kRoot, AddressList{});
                driver().Click(*dlg, IDC_BUTTON_WHOIS);
                ASSERT_TRUE(WaitForIdle());
                ASSERT_TRUE(WaitForTranscript(Banner(kRoot) + "Error socket!\r\n"));
                break;
            case End::Stop:
                routes.Route(kRoot, silent);
                driver().Click(*dlg, IDC_BUTTON_WHOIS);
                ASSERT_TRUE(driver().WaitFor("the root server to be asked",
                                             [&] { return !silent.Requests().empty(); }));
                driver().Click(*dlg, IDC_BUTTON_WHOIS);
                break;
        }
    }

    const FakeWhoisServer replying{ServerScript::Reply("done\n")};
    const FakeWhoisServer silent{ServerScript::Silent()};
};

TEST_P(EachEndTest, QueryBoxHasTheFocusWithItsTextSelected) {
    driver().RunModal(*dlg, [&] {
        TypeQuery(L"example.com");
        // The user left the focus on the button, as a click on it does, and
        // nothing is selected in the query box.
        driver().Focus(*dlg, IDC_BUTTON_WHOIS);
        ASSERT_EQ(driver().SelectedText(*dlg, IDC_EDIT_QUERY), L"");
        RunToTheEnd();
        ASSERT_FALSE(dlg->IsBusy());
        ExpectQueryFocusedAndSelected(L"example.com");
    });
}

INSTANTIATE_TEST_SUITE_P(Lookup, EachEndTest,
                         testing::Values(EndCase{"FinishedClosed", End::FinishedClosed},
                                         EndCase{"FailureLine", End::FailureLine},
                                         EndCase{"Stop", End::Stop}),
                         CaseName());

TEST_F(FocusAfterLookupTest, EmptyQuerySelectsWhatStandsInTheBox) {
    driver().RunModal(*dlg, [&] {
        TypeQuery(L"   ");
        driver().Focus(*dlg, IDC_BUTTON_WHOIS);
        driver().Click(*dlg, IDC_BUTTON_WHOIS);
        EXPECT_EQ(BoxText(), L"Empty query string!\r\n");
        ExpectQueryFocusedAndSelected(L"   ");
    });
}

// After a Stop the user types the next query while the stopped worker still
// winds down; its end must not select that text again.
TEST_F(FocusAfterLookupTest, StoppedWorkersLateEndLeavesTheNewTextAlone) {
    const FakeWhoisServer server(ServerScript::Reply("never shown\n"));
    routes.Route(kRoot, server);
    HoldNextWorker();
    driver().RunModal(*dlg, [&] {
        TypeQuery(L"example.com");
        driver().Click(*dlg, IDC_BUTTON_WHOIS);
        driver().Click(*dlg, IDC_BUTTON_WHOIS);  // Stop, before the worker has begun
        ExpectQueryFocusedAndSelected(L"example.com");
        driver().Type(*dlg, IDC_EDIT_QUERY, L"next.example");
        ASSERT_EQ(dlg->GetDlgItemText(IDC_EDIT_QUERY), L"next.example");

        ASSERT_TRUE(StartHeldWorker());
        ASSERT_TRUE(WaitForTranscript("\r\n\r\nUser canceled\r\n"));
        EXPECT_EQ(dlg->GetDlgItemText(IDC_EDIT_QUERY), L"next.example");
        EXPECT_EQ(driver().SelectedText(*dlg, IDC_EDIT_QUERY), L"");
        EXPECT_EQ(dlg->GetFocusId(), IDC_EDIT_QUERY);
    });
}

// --- closing the window mid-lookup

// The servers and the resolver of one case; the resolver can hold the worker.
struct Rig {
    std::unique_ptr<FakeWhoisServer> server;
    std::unique_ptr<UnansweredPort> unanswered;
    AddressList answer;
    std::mutex mutex;
    std::condition_variable changed;
    bool resolving = false;
    bool holdResolve = false;
    bool released = false;

    std::optional<AddressList> Resolve() {
        std::unique_lock lock(mutex);
        resolving = true;
        changed.wait(lock, [&] { return !holdResolve || released; });
        return answer;
    }
    bool Resolving() {
        const std::lock_guard lock(mutex);
        return resolving;
    }
    void Release() {
        {
            const std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
        // What the worker still waits on goes: it meets a closed connection
        // or a refused one, then a window that takes nothing more.
        server.reset();
        unanswered.reset();
    }
};

struct ClosePhase {
    const char* name;
    std::function<void(Rig&)> arrange;
    std::function<bool(Rig&)> reached;
};

class CloseDuringLookupTest : public WindowLookupTest,
                              public testing::WithParamInterface<ClosePhase> {};

TEST_P(CloseDuringLookupTest, WindowEndsAndTheWorkerNeverReachesItAgain) {
    Rig rig;
    GetParam().arrange(rig);
    std::weak_ptr<int> workerJob;
    {
        auto probe = std::make_shared<int>(0);
        workerJob = probe;
        ExchangeSeams seams;
        seams.resolve = [probe, &rig](const std::string&) { return rig.Resolve(); };
        seams.tick = [] { return 0u; };  // no time limit ends a phase early
        UseSeams(seams);
    }
    const int result = driver().RunModal(*dlg, [&] {
        TypeQuery(L"example.com");
        driver().Click(*dlg, IDC_BUTTON_WHOIS);
        ASSERT_TRUE(driver().WaitFor(GetParam().name, [&] { return GetParam().reached(rig); }));
        driver().RequestClose(*dlg);
        EXPECT_TRUE(driver().WaitFor("the window to end", [&] { return !dlg->IsWindowAlive(); }));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(dlg->IsWindowAlive());

    // As the program does once its window has closed: the dialog goes.
    dlg.reset();
    rig.Release();
    EXPECT_TRUE(driver().WaitFor("the worker to end", [&] { return workerJob.expired(); }));
    EXPECT_TRUE(Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lookup, CloseDuringLookupTest,
    testing::Values(ClosePhase{"Resolving",
                               [](Rig& rig) {
                                   rig.server = std::make_unique<FakeWhoisServer>(
                                       ServerScript::Reply("late\n"));
                                   rig.answer = {rig.server->Endpoint()};
                                   rig.holdResolve = true;
                               },
                               [](Rig& rig) { return rig.Resolving(); }},
                    ClosePhase{"Connecting",
                               [](Rig& rig) {
                                   rig.unanswered = std::make_unique<UnansweredPort>();
                                   rig.answer = {rig.unanswered->Endpoint()};
                               },
                               [](Rig& rig) { return rig.Resolving(); }},
                    ClosePhase{"Receiving",
                               [](Rig& rig) {
                                   rig.server =
                                       std::make_unique<FakeWhoisServer>(ServerScript::Silent());
                                   rig.answer = {rig.server->Endpoint()};
                               },
                               [](Rig& rig) { return !rig.server->Requests().empty(); }}),
    CaseName());

}  // namespace
