// Closing the main window while a lookup runs, in each of its phases: the
// window ends at once, and the worker ends without ever reaching it again,
// even once the dialog object is gone.
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "CaseName.h"
#include "LookupFixture.h"
#include "ui/LookupSession.h"

namespace {

using namespace std::chrono_literals;

QMessageBox* VisibleBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible()) return box;
    }
    return nullptr;
}

// What the window manager sends for the close box, Alt+F4 or `wmctrl -c`.
void CloseRequest(const CDialogBase& dialog) {
    DialogWindowWidget(dialog)->windowHandle()->close();
}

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
    // Polled on the window's thread, also from inside a box's loop.
    std::function<bool(Rig&)> reached;
};

class CloseDuringLookup : public LookupTest, public testing::WithParamInterface<ClosePhase> {
  protected:
    void SetUp() override {
        LookupTest::SetUp();
        // A real box: the close request must reach the window past it.
        MessageBoxSeam::Clear();
    }
};

TEST_P(CloseDuringLookup, WindowEndsAndTheWorkerNeverReachesItAgain) {
    Rig rig;
    GetParam().arrange(rig);
    std::weak_ptr<int> workerJob;
    {
        auto probe = std::make_shared<int>(0);
        workerJob = probe;
        ExchangeSeams seams;
        seams.resolve = [probe, &rig](const std::string&) { return rig.Resolve(); };
        seams.tick = [] { return 0u; };  // no time limit ends a phase early
        dlg->SetExchangeSeamsForTesting(seams);
    }
    TypeQuery("example.com");
    Click(*dlg, IDC_BUTTON_WHOIS);

    bool closed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (closed || !GetParam().reached(rig)) return;
        closed = true;
        poll.stop();
        CloseRequest(*dlg);
    });
    poll.start(5);
    ASSERT_TRUE(WaitFor([&] { return closed; }));
    EXPECT_FALSE(dlg->IsWindowAlive());
    EXPECT_EQ(VisibleBox(), nullptr);

    // As the program does once its window has closed: the dialog goes.
    dlg.reset();
    rig.Release();
    ASSERT_TRUE(WaitFor([&] { return workerJob.expired(); })) << "the worker did not end";
}

INSTANTIATE_TEST_SUITE_P(
    Lookup, CloseDuringLookup,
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
                               [](Rig& rig) { return !rig.server->Requests().empty(); }},
                    ClosePhase{"FinishedBoxOpen",
                               [](Rig& rig) {
                                   rig.server = std::make_unique<FakeWhoisServer>(
                                       ServerScript::Reply("done\n"));
                                   rig.answer = {rig.server->Endpoint()};
                               },
                               [](Rig&) { return VisibleBox() != nullptr; }}),
    CaseName());

TEST_F(LookupTest, FinishedBoxKeepsTheWindowFromTheUserButNotFromACloseRequest) {
    MessageBoxSeam::Clear();
    dlg->SetBusy(true);
    const auto session = std::make_shared<LookupSession>(*dlg, 0u);
    std::atomic<int> shown{-1};
    std::thread worker([&] { shown = session->ShowFinished() ? 1 : 0; });

    bool closed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMessageBox* box = VisibleBox();
        if (closed || !box) return;
        closed = true;
        poll.stop();
        EXPECT_EQ(box->text(), "Finished!");
        // Nothing modal stands between the window system's close request and
        // the window.
        EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
        // The user's clicks do not reach the window meanwhile: no Stop.
        Click(*dlg, IDC_BUTTON_WHOIS);
        EXPECT_TRUE(dlg->IsBusy());
        EXPECT_EQ(shown, -1);
        CloseRequest(*dlg);
    });
    poll.start(5);
    ASSERT_TRUE(WaitFor([&] { return shown != -1; }));
    worker.join();
    EXPECT_TRUE(closed);
    EXPECT_EQ(shown, 0) << "ShowFinished reported a box the user closed";
    EXPECT_FALSE(dlg->IsWindowAlive());
    EXPECT_EQ(VisibleBox(), nullptr);
}

}  // namespace
