// Control access from another thread where the toolkit shows through: a
// queued call dropped with the window, and the real message box's own loop.
// The calls every backend shares are in tests/dialog.
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <future>

#include "GuiTest.h"
#include "TestDialog.h"
#include "Wait.h"

namespace {

using WindowThreadTest = DialogTest<TestDlg>;

TEST_F(WindowThreadTest, WaitingCallerIsReleasedWhenTheWindowGoes) {
    // The window's thread does not run its loop, so the call stays queued
    // until the window is destroyed under it.
    auto result =
        std::async(std::launch::async, [&] { return dlg->SetDlgItemText(kEdit, L"late"); });
    // Not WaitFor: running the loop would carry the call out.
    ASSERT_TRUE(WaitUntil("the call to reach the window's queue",
                          [&] { return PendingWindowCalls(*dlg) != 0; }));
    dlg->DestroyWindow();
    ASSERT_TRUE(Within10s(result));
    EXPECT_FALSE(result.get());
    // The queued call went with the window; running the loop now finds
    // nothing to carry out.
    QCoreApplication::processEvents();
}

// The box runs its own loop on the window's thread, so the test acts from
// inside that loop through a timer.
void WhenABoxIsOpen(QTimer& poll, const std::function<void(QMessageBox&)>& act) {
    QObject::connect(&poll, &QTimer::timeout, [&poll, act] {
        // The box is not modal to the toolkit (its owner must still hear a
        // close request), so look for it among the windows.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box && box->isVisible()) {
                poll.stop();
                act(*box);
                return;
            }
        }
    });
    poll.start(5);
}

TEST_F(WindowThreadTest, RealMessageBoxWaitsForTheUser) {
    MessageBoxSeam::Clear();
    std::atomic<int> answer{-1};
    QTimer poll;
    bool seen = false;
    WhenABoxIsOpen(poll, [&](QMessageBox& box) {
        seen = true;
        EXPECT_EQ(box.windowTitle(), "tarnby_ui_thread_tests");  // this program's file name
        EXPECT_EQ(box.text(), "Finished!");
        EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box.parentWidget(), DialogWindowWidget(*dlg));
        EXPECT_EQ(answer, -1) << "returned before the box was closed";
        box.button(QMessageBox::Ok)->click();
    });
    Worker worker([&] { answer = dlg->MessageBox(L"Finished!") ? 1 : 0; });
    ASSERT_TRUE(WaitFor([&] { return worker.Done(); }));
    EXPECT_TRUE(seen);
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(dlg->IsWindowAlive());
}

TEST_F(WindowThreadTest, MessageBoxFailsWhenTheWindowGoesWhileItIsOpen) {
    MessageBoxSeam::Clear();
    std::atomic<int> answer{-1};
    QTimer poll;
    WhenABoxIsOpen(poll, [&](QMessageBox&) { dlg->DestroyWindow(); });
    Worker worker([&] { answer = dlg->MessageBox(L"Finished!") ? 1 : 0; });
    ASSERT_TRUE(WaitFor([&] { return worker.Done(); }));
    EXPECT_EQ(answer, 0);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(qobject_cast<QMessageBox*>(widget) && widget->isVisible()) << "box left open";
    }
}

}  // namespace
