// Closing the toolkit's main window while its "Finished!" box is open: the
// window ends at once, and the worker ends without ever reaching it again,
// even once the dialog object is gone.
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "LookupFixture.h"
#include "ui/LookupSession.h"

namespace {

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

// A close request while "Finished!" is open ends the box and the window: the
// toolkit's box leaves the window to the window manager, where the Win32 box
// disables its owner. Closing in the other phases of a lookup is in the
// behaviour suite (tests/dialog/LookupEndBehaviourTest.cpp).
TEST_F(LookupTest, CloseWhileFinishedIsOpenEndsTheWindowAndTheWorker) {
    // A real box: the close request must reach the window past it.
    MessageBoxSeam::Clear();
    std::weak_ptr<int> workerJob;
    auto server = std::make_unique<FakeWhoisServer>(ServerScript::Reply("done\n"));
    {
        auto probe = std::make_shared<int>(0);
        workerJob = probe;
        ExchangeSeams seams;
        seams.resolve = [probe, answer = AddressList{server->Endpoint()}](const std::string&) {
            return std::optional<AddressList>(answer);
        };
        dlg->SetExchangeSeamsForTesting(seams);
    }
    TypeQuery("example.com");
    Click(*dlg, IDC_BUTTON_WHOIS);

    bool closed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (closed || !VisibleBox()) return;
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
    server.reset();
    ASSERT_TRUE(WaitFor([&] { return workerJob.expired(); })) << "the worker did not end";
}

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
