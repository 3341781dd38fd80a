// The dialog framework on a small dialog of its own, the same on every
// backend: the keyboard interface, clicks and check states, calls from other
// threads during and after the window's life, the message boxes and the
// close request.
#include <algorithm>
#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "BehaviourTest.h"
#include "CaseName.h"
#include "TestDialog.h"
#include "Wait.h"
#include "platform/dialog/AppBase.h"

namespace {

using FrameworkTest = BehaviourTest;

// --- the keyboard

struct EnterCase {
    const char* name;
    int focus;
    int clickedButton;  // 0: none
};

// Enter clicks a focused push button, else the default one, unless the
// focused box takes Enter itself.
const EnterCase kEnterCases[] = {
    {"EditClicksDefault", kEdit, kDefault},
    {"ReadOnlyMultiLineClicksDefault", kOutput, kDefault},
    {"CheckBoxClicksDefault", kCheck, kDefault},
    {"ComboBoxClicksDefault", kCombo, kDefault},
    {"FocusedPushButtonClicksItself", kAct, kAct},
    {"MultiLineThatTakesEnterKeepsIt", kNotes, 0},
};

class EnterKeyTest : public FrameworkTest, public ::testing::WithParamInterface<EnterCase> {};

// Both counters are compared in each case, so a click that lands on the wrong button fails as
// surely as a missing one. A clickedButton of 0 matches neither id and expects both to stay at 0.
TEST_P(EnterKeyTest, ClicksTheRightButton) {
    const EnterCase& c = GetParam();
    TestDlg dlg;
    driver().RunModal(dlg, [&] {
        driver().Focus(dlg, c.focus);
        driver().PressKey(dlg, DriverKey::Enter);
        // Enter may click a button but must not end the dialog by itself.
        EXPECT_TRUE(dlg.IsWindowAlive());
    });
    EXPECT_EQ(dlg.actClicks, c.clickedButton == kAct ? 1 : 0);
    EXPECT_EQ(dlg.defaultClicks, c.clickedButton == kDefault ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Controls, EnterKeyTest, ::testing::ValuesIn(kEnterCases), CaseName{});

TEST_F(FrameworkTest, EnterClicksNothingWhenTheDefaultButtonIsDisabled) {
    TestDlg dlg;
    driver().RunModal(dlg, [&] {
        // A failed ASSERT inside the lambda leaves only the lambda; the checks after RunModal
        // still run.
        ASSERT_TRUE(dlg.EnableWindow(kDefault, false));
        driver().Focus(dlg, kEdit);
        driver().PressKey(dlg, DriverKey::Enter);
        EXPECT_TRUE(dlg.IsWindowAlive());
    });
    EXPECT_EQ(dlg.defaultClicks, 0);
    // Guards against Enter moving on to the next enabled button when the default one cannot take
    // it.
    EXPECT_EQ(dlg.actClicks, 0);
}

// The base class's Escape is the cancel command: what the main window's
// override takes away is really there to take.
TEST_F(FrameworkTest, EscapeEndsAPlainDialogWithTheCancelCommand) {
    TestDlg dlg;
    const int result = driver().RunModal(dlg, [&] {
        driver().Focus(dlg, kEdit);
        driver().PressKey(dlg, DriverKey::Escape);
        // RunModal ends a dialog that is still open after the lambda, so without this wait the
        // result could come from the driver and not from the key.
        EXPECT_TRUE(driver().WaitFor("the dialog to end", [&] { return !dlg.IsWindowAlive(); }));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dlg.cancelCommands, 1);
}

// The close request has to take the same route as Escape: one cancel command, and IDCANCEL as the
// result. Waiting inside the lambda keeps the driver from ending the dialog first.
TEST_F(FrameworkTest, CloseRequestEndsTheModalRunThroughTheCancelCommand) {
    TestDlg dlg;
    const int result = driver().RunModal(dlg, [&] {
        driver().RequestClose(dlg);
        EXPECT_TRUE(driver().WaitFor("the dialog to end", [&] { return !dlg.IsWindowAlive(); }));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dlg.cancelCommands, 1);
    EXPECT_TRUE(Boxes().empty()) << "closing asks no question";
}

// --- clicks, check states, lists

TEST_F(FrameworkTest, CheckStateChangesWithoutAClickAndTheUsersClickNotifies) {
    TestDlg dlg;
    driver().RunModal(dlg, [&] {
        ASSERT_TRUE(dlg.CheckDlgButton(kCheck, BST_CHECKED));
        EXPECT_EQ(dlg.IsDlgButtonChecked(kCheck), BST_CHECKED);
        // Back to unchecked, so that the user's click below has a visible effect: it must turn the
        // box on.
        ASSERT_TRUE(dlg.CheckDlgButton(kCheck, BST_UNCHECKED));
        EXPECT_EQ(dlg.IsDlgButtonChecked(kCheck), BST_UNCHECKED);
        driver().Click(dlg, kCheck);
        EXPECT_EQ(dlg.IsDlgButtonChecked(kCheck), BST_CHECKED);
    });
    // Two states set by code and one click must count 1; if setting a state notified as well, the
    // count would be 3.
    EXPECT_EQ(dlg.checkClicks, 1) << "a set check state sent a click, or the user's click none";
}

TEST_F(FrameworkTest, ComboEntriesStayInInsertionOrderWhateverTheSortStyle) {
    TestDlg dlg;
    driver().RunModal(dlg, [&] {
        // The field's text is set before the entries so that the last check can show that
        // appending leaves it alone.
        ASSERT_TRUE(dlg.SetDlgItemText(kCombo, L"typed"));
        // These are in neither ascending nor descending order, so a list sorted either way would
        // differ from what is expected.
        for (const wchar_t* entry : {L"zeta", L"alpha", L"mu"}) {
            ASSERT_TRUE(dlg.AppendComboString(kCombo, entry));
        }
        EXPECT_EQ(driver().ComboEntries(dlg, kCombo),
                  (std::vector<std::wstring>{L"zeta", L"alpha", L"mu"}));
        EXPECT_EQ(dlg.GetDlgItemText(kCombo), L"typed");
    });
}

TEST_F(FrameworkTest, DisabledControlTakesNoClickUntilEnabledAgain) {
    TestDlg dlg;
    driver().RunModal(dlg, [&] {
        ASSERT_TRUE(dlg.EnableWindow(kAct, false));
        EXPECT_FALSE(dlg.IsWindowEnabled(kAct));
        driver().Click(dlg, kAct);
        ASSERT_TRUE(dlg.EnableWindow(kAct, true));
        EXPECT_TRUE(dlg.IsWindowEnabled(kAct));
        driver().Click(dlg, kAct);
    });
    // Two clicks were sent and one counts: 2 would mean that the disabled button took the first, 0
    // that enabling it again had no effect.
    EXPECT_EQ(dlg.actClicks, 1);
}

// --- calls from other threads, during and after the window's life

// Enough calls for two threads' to interleave; each is a round trip to the
// window's thread, slow under Wine on a loaded machine.
constexpr int kAppends = 25;

TEST_F(FrameworkTest, CallsFromAnotherThreadRunOnTheWindowThreadInOrder) {
    // RunModal runs the dialog on the calling thread, so this is the id that a step on the
    // window's thread must see.
    const std::thread::id windowThread = std::this_thread::get_id();
    TestDlg dlg;
    std::atomic<int> stepsOnWindowThread{0};
    std::wstring readBack;
    std::wstring comboText;
    bool allSucceeded = true;
    driver().RunModal(dlg, [&] {
        Worker worker([&] {
            // The &= evaluates its right side even after a failure, so each call is still made; an
            // && chain would stop at the first one that failed.
            allSucceeded &= dlg.SetDlgItemText(kEdit, L"from a thread");
            allSucceeded &= dlg.GetDlgItemText(kEdit, readBack);
            for (int i = 0; i < kAppends; ++i) {
                allSucceeded &= dlg.AppendText(kOutput, L"line\r\r\n");
            }
            allSucceeded &= dlg.CheckDlgButton(kCheck, BST_CHECKED);
            allSucceeded &= dlg.AppendComboString(kCombo, L"zulu");
            allSucceeded &= dlg.AppendComboString(kCombo, L"alpha");
            allSucceeded &= dlg.EnableWindow(kAct, false);
            allSucceeded &= dlg.RunOnWindowThread([&] {
                if (std::this_thread::get_id() == windowThread) ++stepsOnWindowThread;
            });
        });
        // The wait lets the window carry out the worker's calls. Blocking here in any other way
        // could hold up the very thread those calls need when the lambda runs on it.
        ASSERT_TRUE(driver().WaitFor("the thread's calls", [&] { return worker.Done(); }));
        std::wstring expected;
        for (int i = 0; i < kAppends; ++i) expected += L"line\r\r\n";
        // The text must come back exactly as appended, with the doubled \r and in full, which is
        // why the expected string is built from the same literal.
        EXPECT_EQ(dlg.GetDlgItemText(kOutput), expected);
        EXPECT_EQ(dlg.IsDlgButtonChecked(kCheck), BST_CHECKED);
        EXPECT_EQ(driver().ComboEntries(dlg, kCombo),
                  (std::vector<std::wstring>{L"zulu", L"alpha"}));
        EXPECT_FALSE(dlg.IsWindowEnabled(kAct));
    });
    EXPECT_TRUE(allSucceeded);
    EXPECT_EQ(readBack, L"from a thread");
    // Shows both that the step ran once and where: on another thread the count would have stayed
    // 0.
    EXPECT_EQ(stepsOnWindowThread, 1);
    EXPECT_EQ(dlg.checkClicks, 0) << "setting a check state sent a click";
}

TEST_F(FrameworkTest, AppendsOfTwoThreadsStayWholeAndInOrder) {
    TestDlg dlg;
    std::wstring text;
    driver().RunModal(dlg, [&] {
        // Each line carries its thread's tag and a running number, such as "a-0", so that the
        // order can be checked per thread however the two interleave.
        auto appendLines = [&](wchar_t tag) {
            for (int i = 0; i < kAppends; ++i) {
                dlg.AppendText(kOutput, std::wstring(1, tag) + L"-" + std::to_wstring(i) + L"\r\n");
            }
        };
        Worker first([&] { appendLines(L'a'); });
        Worker second([&] { appendLines(L'b'); });
        ASSERT_TRUE(driver().WaitFor("both threads' appends",
                                     [&] { return first.Done() && second.Done(); }));
        text = dlg.GetDlgItemText(kOutput);
    });
    for (wchar_t tag : {L'a', L'b'}) {
        std::size_t from = 0;
        for (int i = 0; i < kAppends; ++i) {
            const std::wstring line = std::wstring(1, tag) + L"-" + std::to_wstring(i) + L"\r\n";
            // The search resumes after the previous match, so a line that arrived too early is not
            // found, while the other thread's lines are skipped over. The line end in the pattern
            // keeps "b-1" from matching "b-10", and a line split by foreign text does not match at
            // all.
            const std::size_t at = text.find(line, from);
            ASSERT_NE(at, std::wstring::npos) << "missing or out of order: " << i;
            from = at + line.size();
        }
    }
    // The loop above proves that each line is there; the total of 2 * 25 = 50 line ends proves
    // that none was added twice.
    EXPECT_EQ(std::count(text.begin(), text.end(), L'\n'), 2 * kAppends);
}

// Every call fails at once, without touching anything: from the window's
// own side right after the dialog ended, and from another thread once the
// window is destroyed.
TEST_F(FrameworkTest, EveryCallFailsAtOnceAfterTheWindowHasGone) {
    TestDlg dlg;
    WindowLink link;
    bool stepRan = false;
    driver().RunModal(dlg, [&] {
        link = dlg.GetWindowLink();
        EXPECT_TRUE(link.IsAlive());
        // Gives the controls a state that differs from the failure answers, so that the empty text
        // and the unchecked box read below can only come from calls that failed.
        dlg.SetDlgItemText(kEdit, L"kept");
        dlg.CheckDlgButton(kCheck, BST_CHECKED);
        // Ends the dialog through a step because the lambda may be running beside the window's
        // thread. The step has returned before the late calls below begin.
        dlg.RunOnWindowThread([&] { dlg.EndDialog(IDOK); });
        EXPECT_FALSE(link.Run([&] { stepRan = true; }));
        EXPECT_FALSE(dlg.SetDlgItemText(kEdit, L"late"));
        EXPECT_EQ(dlg.GetDlgItemText(kEdit), L"");
        EXPECT_FALSE(dlg.AppendText(kOutput, L"late"));
        EXPECT_EQ(dlg.IsDlgButtonChecked(kCheck), BST_UNCHECKED);
        EXPECT_FALSE(dlg.EnableWindow(kAct, true));
        EXPECT_FALSE(dlg.MessageBox(L"late"));
    });
    // Runs on a thread of its own so that a call that hangs shows up as a timeout in the check
    // below.
    auto result = std::async(std::launch::async, [&] {
        // A failed read must leave its output argument alone, which can be seen only if the string
        // starts out with something in it.
        std::wstring text = L"untouched";
        // Each entry is true when its call failed as it should. A braced list is evaluated from
        // left to right, so the number in a failure message is the position here: call 0 is the
        // first SetDlgItemText and call 12 is the link's IsAlive.
        return std::vector<bool>{
            !dlg.SetDlgItemText(kEdit, L"x"),
            !dlg.GetDlgItemText(kEdit, text) && text == L"untouched",
            dlg.GetDlgItemText(kEdit).empty(),
            !dlg.AppendText(kOutput, L"x"),
            !dlg.EnableWindow(kAct, true),
            !dlg.IsWindowEnabled(kAct),
            dlg.IsDlgButtonChecked(kCheck) == BST_UNCHECKED,
            !dlg.CheckDlgButton(kCheck, BST_CHECKED),
            !dlg.AppendComboString(kCombo, L"x"),
            !dlg.MessageBox(L"Finished!"),
            !dlg.RunOnWindowThread([&] { stepRan = true; }),
            !dlg.IsWindowAlive(),
            !link.IsAlive(),
        };
    });
    ASSERT_TRUE(Within10s(result)) << "a call waited for a window that is gone";
    const std::vector<bool> failedAsExpected = result.get();
    for (std::size_t i = 0; i < failedAsExpected.size(); ++i) {
        EXPECT_TRUE(failedAsExpected[i]) << "call " << i;
    }
    // Both the link's step and the dialog's set this same flag, so it covers the attempts from
    // inside the run and from the other thread.
    EXPECT_FALSE(stepRan);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(FrameworkTest, ACallerWaitingWhenTheWindowEndsIsReleasedWithoutItsStep) {
    TestDlg dlg;
    std::atomic<bool> waiterRan{false};
    // Tells three outcomes apart: -1 when the waiter never got an answer, 0 when it was released
    // with a failure, 1 when its call succeeded.
    std::atomic<int> waiterAnswer{-1};
    driver().RunModal(dlg, [&] {
        std::atomic<bool> holding{false};
        // Holds the window's thread until the waiter's call is queued, then
        // ends the dialog from inside that step.
        Worker holder([&] {
            dlg.RunOnWindowThread([&] {
                holding = true;
                // Uses WaitUntil and not the driver's WaitFor, which would let the window carry
                // out the queued call that this step has to hold back. The holder's own call is
                // already running, so the one pending call is the waiter's.
                EXPECT_TRUE(WaitUntil("the waiter's call to be queued",
                                      [&] { return driver().PendingCalls(dlg) == 1; }));
                // Ending the dialog while this step still occupies the window's thread leaves the
                // waiter's call no chance to run first.
                dlg.EndDialog(IDOK);
            });
        });
        Worker waiter([&] {
            // Without this the waiter's call could reach the window before the holder's and simply
            // succeed, and the case under test would not arise.
            if (!WaitUntil("the window's thread to be held", [&] { return holding.load(); })) {
                return;
            }
            waiterAnswer = dlg.RunOnWindowThread([&] { waiterRan = true; }) ? 1 : 0;
        });
        // Both callers must return while the modal run is still being driven; a waiter that was
        // never released would show up here as a wait that ran out.
        ASSERT_TRUE(driver().WaitFor("both callers to return",
                                     [&] { return holder.Done() && waiter.Done(); }));
    });
    EXPECT_EQ(waiterAnswer, 0);
    EXPECT_FALSE(waiterRan.load());
}

TEST_F(FrameworkTest, LinkOutlivesTheDialogObject) {
    WindowLink link;
    {
        TestDlg dlg;
        // Only the link leaves this block. The dialog is destroyed at its end, so the link may not
        // depend on the object it came from.
        driver().RunModal(dlg, [&] { link = dlg.GetWindowLink(); });
    }
    bool stepRan = false;
    // Called from another thread, where a live window would be asked to run the step and the
    // caller would wait. Here it must return false in time, with the step left undone.
    auto result = std::async(std::launch::async, [&] { return link.Run([&] { stepRan = true; }); });
    ASSERT_TRUE(Within10s(result));
    EXPECT_FALSE(result.get());
    EXPECT_FALSE(stepRan);
    EXPECT_FALSE(link.IsAlive());
}

// --- message boxes

TEST_F(FrameworkTest, MessageBoxesGoToTheSeamWithTheProgramNameAsCaption) {
    TestDlg dlg;
    driver().RunModal(dlg, [&] { EXPECT_TRUE(dlg.MessageBox(L"Finished!")); });
    // The application's own box, for what it says before any window opens.
    const CWinAppBase app;
    // The application's box must reach the same seam without going through a dialog.
    EXPECT_TRUE(app.MessageBox(L"Windows sockets initialization failed."));
    const std::vector<SeenBox> boxes = Boxes();
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"Finished!");
    EXPECT_EQ(boxes[1].text, L"Windows sockets initialization failed.");
    // The dialog and the application have to agree on the caption, so both boxes are compared with
    // the same program name.
    for (const SeenBox& box : boxes) EXPECT_EQ(box.caption, driver().ProgramName());
}

}  // namespace
