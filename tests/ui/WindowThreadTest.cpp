// Control access from another thread: carried out on the window's thread
// while the caller waits, in order and whole; and refused at once, without
// touching anything, when the window is gone.
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <future>
#include <thread>

#include "GuiTest.h"
#include "TestDialog.h"
#include "Wait.h"
#include "res/resource.h"
#include "ui/TarnbyDlg.h"

namespace {

// Runs work on a thread of its own; the test's thread keeps the window's
// event loop running until it ends.
class Worker {
  public:
    explicit Worker(std::function<void()> work)
        : m_thread([this, work = std::move(work)] {
              work();
              m_done = true;
          }) {}
    ~Worker() {
        if (m_thread.joinable()) m_thread.join();
    }
    bool Done() const { return m_done; }

  private:
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// A guard against a hang: a failed test ends instead of blocking the run.
template <class T>
bool Within10s(std::future<T>& result) {
    return result.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

using WindowThreadTest = DialogTest<TestDlg>;

TEST_F(WindowThreadTest, CallsFromAnotherThreadRunOnTheWindowThreadInOrder) {
    const std::thread::id windowThread = std::this_thread::get_id();
    std::atomic<int> stepsOnWindowThread{0};
    std::wstring readBack;
    bool allSucceeded = true;
    Worker worker([&] {
        allSucceeded &= dlg->SetDlgItemText(kEdit, L"from a thread");
        allSucceeded &= dlg->GetDlgItemText(kEdit, readBack);
        for (int i = 0; i < 300; ++i) allSucceeded &= dlg->AppendText(kOutput, L"line\r\r\n");
        allSucceeded &= dlg->CheckDlgButton(kCheck, BST_CHECKED);
        allSucceeded &= dlg->EnableWindow(kAct, false);
        allSucceeded &= dlg->RunOnWindowThread([&] {
            if (std::this_thread::get_id() == windowThread) ++stepsOnWindowThread;
        });
    });
    ASSERT_TRUE(WaitFor([&] { return worker.Done(); }));
    EXPECT_TRUE(allSucceeded);
    EXPECT_EQ(readBack, L"from a thread");
    std::wstring expected;
    for (int i = 0; i < 300; ++i) expected += L"line\r\r\n";
    EXPECT_EQ(dlg->GetDlgItemText(kOutput), expected);
    EXPECT_EQ(dlg->IsDlgButtonChecked(kCheck), BST_CHECKED);
    EXPECT_EQ(dlg->checkClicks, 0);
    EXPECT_FALSE(dlg->IsWindowEnabled(kAct));
    EXPECT_EQ(stepsOnWindowThread, 1);
}

TEST_F(WindowThreadTest, AppendsOfTwoThreadsStayWhole) {
    auto appendLines = [&](wchar_t tag) {
        for (int i = 0; i < 200; ++i) {
            dlg->AppendText(kOutput, std::wstring(1, tag) + L"-" + std::to_wstring(i) + L"\r\n");
        }
    };
    Worker first([&] { appendLines(L'a'); });
    Worker second([&] { appendLines(L'b'); });
    ASSERT_TRUE(WaitFor([&] { return first.Done() && second.Done(); }));
    const std::wstring text = dlg->GetDlgItemText(kOutput);
    for (wchar_t tag : {L'a', L'b'}) {
        std::size_t from = 0;
        for (int i = 0; i < 200; ++i) {
            const std::wstring line = std::wstring(1, tag) + L"-" + std::to_wstring(i) + L"\r\n";
            const std::size_t at = text.find(line, from);
            ASSERT_NE(at, std::wstring::npos) << "missing or out of order: " << i;
            from = at + line.size();
        }
    }
    EXPECT_EQ(std::count(text.begin(), text.end(), L'\n'), 400);
}

TEST_F(WindowThreadTest, EveryCallFailsAtOnceWhenTheWindowIsGone) {
    dlg->DestroyWindow();
    bool stepRan = false;
    auto result = std::async(std::launch::async, [&] {
        std::wstring text = L"untouched";
        return std::vector<bool>{
            !dlg->SetDlgItemText(kEdit, L"x"),
            !dlg->GetDlgItemText(kEdit, text) && text == L"untouched",
            dlg->GetDlgItemText(kEdit).empty(),
            !dlg->AppendText(kOutput, L"x"),
            !dlg->EnableWindow(kAct, true),
            !dlg->IsWindowEnabled(kAct),
            dlg->IsDlgButtonChecked(kCheck) == BST_UNCHECKED,
            !dlg->CheckDlgButton(kCheck, BST_CHECKED),
            !dlg->AppendComboString(kCombo, L"x"),
            !dlg->MessageBox(L"Finished!"),
            !dlg->RunOnWindowThread([&] { stepRan = true; }),
            !dlg->IsWindowAlive(),
        };
    });
    ASSERT_TRUE(Within10s(result)) << "a call waited for a window that is gone";
    const std::vector<bool> failedAsExpected = result.get();
    for (std::size_t i = 0; i < failedAsExpected.size(); ++i) {
        EXPECT_TRUE(failedAsExpected[i]) << "call " << i;
    }
    EXPECT_FALSE(stepRan);
    EXPECT_TRUE(shownBoxes.empty());
}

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

TEST_F(WindowThreadTest, LinkOutlivesTheDialogObject) {
    const WindowLink link = dlg->GetWindowLink();
    EXPECT_TRUE(link.IsAlive());
    dlg.reset();
    bool stepRan = false;
    auto result = std::async(std::launch::async, [&] { return link.Run([&] { stepRan = true; }); });
    ASSERT_TRUE(Within10s(result));
    EXPECT_FALSE(result.get());
    EXPECT_FALSE(stepRan);
    EXPECT_FALSE(link.IsAlive());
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

TEST_F(WindowThreadTest, MainWindowReturnsToIdleFromALookupThread) {
    CTarnbyDlg main;
    ASSERT_TRUE(main.Create());
    main.SetBusy(true);
    Worker worker([&] { main.SetBusy(false); });
    ASSERT_TRUE(WaitFor([&] { return worker.Done(); }));
    EXPECT_FALSE(main.IsBusy());
    EXPECT_EQ(main.GetDlgItemText(IDC_BUTTON_WHOIS), L"Whois");
    EXPECT_TRUE(main.IsWindowEnabled(IDC_EDIT_QUERY));
    EXPECT_TRUE(main.IsWindowEnabled(IDC_CHECK_SPECIFIED_SERVER));
    EXPECT_FALSE(main.IsWindowEnabled(IDC_COMBO_SERVER));
}

}  // namespace
