// The main window and the framework on the Win32 dialog manager, under Wine:
// states, the keyboard, calls from other threads during and after the
// window's life, the message box seam and the output box's appends.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "ModalRun.h"
#include "TestDialog.h"
#include "platform/dialog/MessageBoxSeam.h"
#include "res/resource.h"
#include "ui/TarnbyDlg.h"

namespace {

// One answered message box, kept as the handler received it, so a test can check its words after
// the dialog has closed.
struct SeenBox {
    std::wstring text;
    std::wstring caption;
};

// No box ever waits for a user: every test answers them and keeps what they
// said.
class WindowTest : public ::testing::Test {
  protected:
    // The handler is in place before a test body creates its dialog. It captures this, so it must
    // not outlive the fixture.
    void SetUp() override {
        MessageBoxSeam::SetAutoAnswer(
            [this](const std::wstring& text, const std::wstring& caption) {
                // The dialog's loop and the driver run on two threads, so the handler and Boxes()
                // share one mutex.
                std::lock_guard lock(m_mutex);
                m_boxes.push_back({text, caption});
            });
    }
    // Runs before the fixture's members are destroyed, which keeps the handler from writing to a
    // dead m_boxes.
    void TearDown() override { MessageBoxSeam::Clear(); }

    // Returns a copy made under the lock, so the caller can walk the list without holding the
    // mutex.
    std::vector<SeenBox> Boxes() {
        std::lock_guard lock(m_mutex);
        return m_boxes;
    }

  private:
    std::mutex m_mutex;
    std::vector<SeenBox> m_boxes;
};

// --- the main window's states

struct StateRow {
    int id;
    bool enabled;
};

struct StateCase {
    // Becomes the last part of the test's name, as in
    // States/StateTest.EnablesTheControlsOfTheState/Idle, so it must be unique in the table and
    // hold no spaces or punctuation.
    const char* name;
    bool busy;
    std::vector<StateRow> rows;
    const wchar_t* whoisText;
};

// The server list is disabled even in the idle row because the test never clicks the
// specified-server box. The Whois button is enabled in both rows: while the form is locked it is
// the Stop button.
const StateCase kStateCases[] = {
    {"Idle",
     false,
     {{IDC_EDIT_QUERY, true},
      {IDC_RADIO_DOMAIN, true},
      {IDC_RADIO_RAW, true},
      {IDC_CHECK_RECURSE, true},
      {IDC_BUTTON_WHOIS, true},
      {IDC_CHECK_SPECIFIED_SERVER, true},
      {IDC_COMBO_SERVER, false},
      {IDC_EDIT_PORT, false},
      {IDC_EDIT_RESULT, true},
      {IDC_BUTTON_SAVE, true}},
     L"Whois"},
    {"Busy",
     true,
     {{IDC_EDIT_QUERY, false},
      {IDC_RADIO_DOMAIN, false},
      {IDC_RADIO_RAW, false},
      {IDC_CHECK_RECURSE, false},
      {IDC_BUTTON_WHOIS, true},
      {IDC_CHECK_SPECIFIED_SERVER, false},
      {IDC_COMBO_SERVER, false},
      {IDC_EDIT_PORT, false},
      {IDC_EDIT_RESULT, true},
      {IDC_BUTTON_SAVE, true}},
     L"Stop"},
};

// WindowTest already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class StateTest : public WindowTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StateTest, EnablesTheControlsOfTheState) {
    CTarnbyDlg dlg;
    RunModalWith<CTarnbyDlg>(dlg, [](CTarnbyDlg& d) {
        d.SetBusy(GetParam().busy);
        for (const StateRow& row : GetParam().rows) {
            // All rows share one EXPECT line, so the trace is what names the control when a row
            // fails.
            SCOPED_TRACE(::testing::Message() << "control " << row.id);
            EXPECT_EQ(d.IsWindowEnabled(row.id), row.enabled);
        }
        EXPECT_EQ(d.GetDlgItemText(IDC_BUTTON_WHOIS), GetParam().whoisText);
        // These four checks are the same for both cases: locking the form may disable controls but
        // must leave their opening values alone.
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_RADIO_DOMAIN), BST_CHECKED);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_CHECK_RECURSE), BST_CHECKED);
        EXPECT_EQ(d.GetDlgItemText(IDC_EDIT_PORT), L"43");
        EXPECT_EQ(d.GetDlgItemText(IDC_COMBO_SERVER), L"default server");
    });
}

INSTANTIATE_TEST_SUITE_P(States, StateTest, ::testing::ValuesIn(kStateCases),
                         [](const ::testing::TestParamInfo<StateCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(WindowTest, OpensWithTheQueryBoxFocusedAndBothIconsSet) {
    CTarnbyDlg dlg;
    RunModalWith<CTarnbyDlg>(dlg, [](CTarnbyDlg& d) {
        // No Focus call comes before this, so it checks the focus the dialog chose itself.
        // RunModalWith settles the window first, which puts initialisation behind it.
        EXPECT_EQ(d.GetFocusId(), IDC_EDIT_QUERY);
        HWND window = DialogWindowHandle(d);
        EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
        EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);
        EXPECT_TRUE(IsWindowVisible(window));
    });
}

// --- the keyboard

struct FocusCase {
    const char* name;
    int focus;
    bool busy;
};

// The busy rows name only controls that stay enabled while the form is locked. A disabled control
// could not take the focus, and the last check of the test would fail for the wrong reason.
const FocusCase kEscapeCases[] = {
    {"QueryBoxIdle", IDC_EDIT_QUERY, false},    {"RecuseIdle", IDC_CHECK_RECURSE, false},
    {"WhoisIdle", IDC_BUTTON_WHOIS, false},     {"WhoisBusy", IDC_BUTTON_WHOIS, true},
    {"OutputBoxBusy", IDC_EDIT_RESULT, true},   {"ClearButtonBusy", IDC_BUTTON_CLEAR, true},
    {"QuickUrlIdle", IDC_EDIT_QUICKURL, false},
};

class EscapeTest : public WindowTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(EscapeTest, LeavesTheMainWindowAsItWas) {
    CTarnbyDlg dlg;
    RunModalWith<CTarnbyDlg>(dlg, [](CTarnbyDlg& d) {
        // The state is set before the focus, because locking can move the focus to the Stop button
        // and would undo an earlier Focus call.
        d.SetBusy(GetParam().busy);
        Focus(d, GetParam().focus);
        PressKey(d, VK_ESCAPE);
        EXPECT_TRUE(d.IsWindowAlive());
        EXPECT_TRUE(IsWindowVisible(DialogWindowHandle(d)));
        // In the WhoisBusy row this also shows that Escape did not click the focused Stop button.
        EXPECT_EQ(d.IsBusy(), GetParam().busy);
        EXPECT_EQ(d.GetFocusId(), GetParam().focus);
    });
}

INSTANTIATE_TEST_SUITE_P(Controls, EscapeTest, ::testing::ValuesIn(kEscapeCases),
                         [](const ::testing::TestParamInfo<FocusCase>& row) {
                             return std::string(row.param.name);
                         });

// The base class's Escape is the cancel command: what the main window's
// override takes away is really there to take.
TEST_F(WindowTest, EscapeEndsAPlainDialogWithCancel) {
    TestDlg dlg;
    const int result = RunModalWith<TestDlg>(dlg, [](TestDlg& d) {
        Focus(d, kEdit);
        PressKey(d, VK_ESCAPE);
        EXPECT_FALSE(d.IsWindowAlive());
    });
    // RunModalWith ends a surviving dialog with IDCANCEL too, so this result alone would not show
    // that Escape worked. The IsWindowAlive check above and the command count below do.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dlg.cancelCommands, 1);
}

struct EnterCase {
    const char* name;
    int focus;
    int lookupsStarted;
    // Expected clicks on kAct and on the default button. No row expects more than one click in
    // all, and the box that takes Enter expects none.
    int actClicks;
    int defaultClicks;
};

// Enter clicks a focused push button, else the default one, unless the
// focused box takes Enter itself.
const EnterCase kTestDlgEnterCases[] = {
    {"EditClicksDefault", kEdit, 0, 0, 1},
    {"FocusedPushButton", kAct, 0, 1, 0},
    {"CheckBoxClicksDefault", kCheck, 0, 0, 1},
    {"BoxThatTakesEnter", kNotes, 0, 0, 0},
};

class EnterTest : public WindowTest, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterTest, ClicksAsTheDialogManagerDoes) {
    TestDlg dlg;
    RunModalWith<TestDlg>(dlg, [](TestDlg& d) {
        Focus(d, GetParam().focus);
        PressKey(d, VK_RETURN);
        EXPECT_TRUE(d.IsWindowAlive());
    });
    // Read only after RunModalWith has returned: the loop has ended and the driver thread has
    // joined, so nothing is still counting.
    EXPECT_EQ(dlg.actClicks, GetParam().actClicks);
    EXPECT_EQ(dlg.defaultClicks, GetParam().defaultClicks);
}

INSTANTIATE_TEST_SUITE_P(Controls, EnterTest, ::testing::ValuesIn(kTestDlgEnterCases),
                         [](const ::testing::TestParamInfo<EnterCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(WindowTest, EnterOnADisabledDefaultButtonClicksNothing) {
    TestDlg dlg;
    RunModalWith<TestDlg>(dlg, [](TestDlg& d) {
        // The EditClicksDefault row presses the same key with the same focus and gets one click.
        // Only the disabled button differs here, so the zero below comes from that.
        d.EnableWindow(kDefault, false);
        Focus(d, kEdit);
        PressKey(d, VK_RETURN);
    });
    EXPECT_EQ(dlg.defaultClicks, 0);
}

TEST_F(WindowTest, EnterInTheQueryBoxStartsALookupAndClearsWhenClearHasTheFocus) {
    CTarnbyDlg dlg;
    // Atomic because the click is handled on the window's thread while the driver thread reads the
    // count.
    std::atomic<int> started{0};
    // The lookup thread is never started: the test sees the click it causes.
    dlg.SetThreadStarterForTesting([&](unsigned (*)(void*), void*) {
        ++started;
        return true;
    });
    RunModalWith<CTarnbyDlg>(dlg, [&](CTarnbyDlg& d) {
        d.SetDlgItemText(IDC_EDIT_RESULT, L"old text\r\n");
        // With Clear focused, Enter must click Clear and not the default button: the old text goes
        // and the count stays at 0.
        Focus(d, IDC_BUTTON_CLEAR);
        PressKey(d, VK_RETURN);
        EXPECT_EQ(d.GetDlgItemText(IDC_EDIT_RESULT), L"");
        EXPECT_EQ(started.load(), 0);

        d.SetDlgItemText(IDC_EDIT_QUERY, L"example.com");
        Focus(d, IDC_EDIT_QUERY);
        PressKey(d, VK_RETURN);
        EXPECT_EQ(started.load(), 1);
        EXPECT_TRUE(d.IsBusy());
        EXPECT_EQ(d.GetDlgItemText(IDC_BUTTON_WHOIS), L"Stop");
    });
}

TEST_F(WindowTest, CloseRequestEndsTheMainWindowInEitherState) {
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "busy" : "idle");
        // A new dialog for each round, since the first round ends with its window closed.
        CTarnbyDlg dlg;
        const int result = RunModalWith<CTarnbyDlg>(dlg, [busy](CTarnbyDlg& d) {
            d.SetBusy(busy);
            PostMessageW(DialogWindowHandle(d), WM_SYSCOMMAND, SC_CLOSE, 0);
            // The close request is posted, so it may not have been handled yet; hence the polling.
            // If the window stayed up, RunModalWith would still end it with IDCANCEL, so this
            // check and not the result shows that the request worked.
            EXPECT_TRUE(WaitFor([&] { return !d.IsWindowAlive(); }));
        });
        EXPECT_EQ(result, IDCANCEL);
    }
}

// --- calls from other threads, during and after the window's life

TEST_F(WindowTest, ControlCallsFromAnotherThreadReachTheWindow) {
    TestDlg dlg;
    RunModalWith<TestDlg>(dlg, [](TestDlg& d) {
        EXPECT_TRUE(d.SetDlgItemText(kEdit, L"typed"));
        EXPECT_EQ(d.GetDlgItemText(kEdit), L"typed");
        EXPECT_TRUE(d.CheckDlgButton(kCheck, BST_CHECKED));
        EXPECT_EQ(d.IsDlgButtonChecked(kCheck), BST_CHECKED);
        // The order is chosen to expose sorting: a sorted list would put "alpha" at index 0, where
        // "zulu" is expected below.
        EXPECT_TRUE(d.AppendComboString(kCombo, L"zulu"));
        EXPECT_TRUE(d.AppendComboString(kCombo, L"alpha"));
        // Appended entries stay in order whatever the sort style.
        EXPECT_EQ(SendMessageW(DialogItemHandle(d, kCombo), CB_GETCOUNT, 0, 0), 2);
        // CB_GETLBTEXT takes no buffer size, so the array must hold the whole entry and its
        // terminator; "alpha" would need 6 of the 16.
        wchar_t first[16] = {};
        SendMessageW(DialogItemHandle(d, kCombo), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
        EXPECT_STREQ(first, L"zulu");
        EXPECT_TRUE(d.EnableWindow(kAct, false));
        EXPECT_FALSE(d.IsWindowEnabled(kAct));
    });
    EXPECT_EQ(dlg.checkClicks, 0) << "setting a check state sent a click";
}

TEST_F(WindowTest, EveryCallFailsAtOnceAfterTheWindowHasGone) {
    TestDlg dlg;
    WindowLink link;
    RunModalWith<TestDlg>(dlg, [&](TestDlg& d) {
        // The link is kept outside the lambda so that it can be tried again after DoModal has
        // returned.
        link = d.GetWindowLink();
        EXPECT_TRUE(link.IsAlive());
        d.SetDlgItemText(kEdit, L"kept");
        d.CheckDlgButton(kCheck, BST_CHECKED);
        // Ends the dialog from its own thread. Every call below must then fail at once, even if
        // DoModal has not yet returned.
        d.RunOnWindowThread([&] { d.EndDialog(IDOK); });
        bool ran = false;
        EXPECT_FALSE(link.Run([&] { ran = true; }));
        EXPECT_FALSE(ran);
        EXPECT_FALSE(d.SetDlgItemText(kEdit, L"late"));
        // The text was "kept" and the box was checked, so an empty string and BST_UNCHECKED can
        // only be the answers of failed calls, not stale state.
        EXPECT_EQ(d.GetDlgItemText(kEdit), L"");
        EXPECT_FALSE(d.AppendText(kOutput, L"late"));
        EXPECT_EQ(d.IsDlgButtonChecked(kCheck), BST_UNCHECKED);
        EXPECT_FALSE(d.EnableWindow(kAct, true));
        EXPECT_FALSE(d.MessageBox(L"late"));
    });
    EXPECT_FALSE(link.IsAlive());
    EXPECT_FALSE(link.Run([] { ADD_FAILURE() << "a step ran after the window was destroyed"; }));
    // The late MessageBox call must not reach the seam either.
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(WindowTest, ACallerWaitingWhenTheWindowEndsIsReleasedWithoutItsStep) {
    TestDlg dlg;
    RunModalWith<TestDlg>(dlg, [](TestDlg& d) {
        std::atomic<bool> holding{false};
        std::atomic<bool> waiterRan{false};
        std::thread holder([&] {
            // Holds the window's thread until the waiter's call is queued,
            // then ends the dialog from inside that step.
            d.RunOnWindowThread([&] {
                // Set inside the step, so once the driver sees it the window's thread is occupied
                // and the next call has to queue.
                holding = true;
                EXPECT_TRUE(WaitFor([&] { return PendingWindowCalls(d) == 1; }));
                d.EndDialog(IDOK);
            });
        });
        ASSERT_TRUE(WaitFor([&] { return holding.load(); }));
        // Queues behind the holder's step and raises the pending count to 1, which lets that step
        // end the dialog. The call must then return false without running its lambda.
        EXPECT_FALSE(d.RunOnWindowThread([&] { waiterRan = true; }));
        // The holder's lambda refers to locals of this one, so it has to finish before they go out
        // of scope.
        holder.join();
        EXPECT_FALSE(waiterRan.load());
    });
}

// --- the message box seam

TEST_F(WindowTest, MessageBoxGoesToTheSeamWithTheProgramNameAsCaption) {
    CTarnbyDlg dlg;
    RunModalWith<CTarnbyDlg>(dlg, [](CTarnbyDlg& d) { EXPECT_TRUE(d.MessageBox(L"Finished!")); });
    const std::vector<SeenBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Finished!");
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name(path);
    // Cuts the path down to the program's name: C:\\dir\\tests.exe gives tests.exe, then tests.
    // Without a separator npos + 1 is 0 and the whole string stays.
    name = name.substr(name.find_last_of(L"\\/") + 1);
    name = name.substr(0, name.rfind(L'.'));
    EXPECT_EQ(boxes[0].caption, name);
}

// --- the output box

struct AppendCase {
    const char* name;
    std::vector<std::wstring> pieces;
};

// Each piece is one append. In SplitInsideALineBreak "end\\r" and "\\nstart\\r\\n" must join into
// one line break with nothing added. In PastTheDefaultLimit each piece has 12,002 characters, so
// the third append passes 30,000 and the total is 48,008.
const AppendCase kAppendCases[] = {
    {"LinesWithCrLf", {L"first\r\n", L"second\r\n"}},
    {"DoubledCarriageReturn", {L"soft\r\r\n", L"next\r\n"}},
    {"LoneLineFeedAndCarriageReturn", {L"a\nb", L"\rc\r\n"}},
    {"SplitInsideALineBreak", {L"end\r", L"\nstart\r\n"}},
    {"NonLatinText", {L"\u03a9\u03bc\u03ad\u03b3\u03b1 \u65e5\u672c\r\n"}},
    // Past the edit control's default limit of about 30,000 characters, in
    // a few large appends.
    {"PastTheDefaultLimit", std::vector<std::wstring>(4, std::wstring(12000, L'x') + L"\r\n")},
};

class AppendTest : public WindowTest, public ::testing::WithParamInterface<AppendCase> {};

TEST_P(AppendTest, KeepsEveryCharacterAtTheEnd) {
    CTarnbyDlg dlg;
    RunModalWith<CTarnbyDlg>(dlg, [](CTarnbyDlg& d) {
        std::wstring expected;
        for (const std::wstring& piece : GetParam().pieces) {
            ASSERT_TRUE(d.AppendText(IDC_EDIT_RESULT, piece));
            expected += piece;
        }
        // Compares the whole text, so a dropped, converted or reordered character in any piece
        // fails the case.
        EXPECT_EQ(d.GetDlgItemText(IDC_EDIT_RESULT), expected);
    });
}

INSTANTIATE_TEST_SUITE_P(Texts, AppendTest, ::testing::ValuesIn(kAppendCases),
                         [](const ::testing::TestParamInfo<AppendCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(WindowTest, AppendKeepsTheUsersSelectionAndShowsTheEnd) {
    CTarnbyDlg dlg;
    RunModalWith<CTarnbyDlg>(dlg, [](CTarnbyDlg& d) {
        std::wstring many;
        for (int i = 0; i < 200; ++i) many += L"line " + std::to_wstring(i) + L"\r\n";
        d.AppendText(IDC_EDIT_RESULT, many);
        HWND box = DialogItemHandle(d, IDC_EDIT_RESULT);
        d.RunOnWindowThread([&] { SendMessageW(box, EM_SETSEL, 2, 5); });
        d.AppendText(IDC_EDIT_RESULT, L"last\r\n");
        DWORD start = 0;
        DWORD end = 0;
        d.RunOnWindowThread([&] {
            SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end));
        });
        EXPECT_EQ(start, 2u);
        EXPECT_EQ(end, 5u);
        // The last line is in view: the first visible line is far down.
        LRESULT firstVisible = 0;
        d.RunOnWindowThread(
            [&] { firstVisible = SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0); });
        // The box holds a little over 200 lines, so a first visible line above 150 means it has
        // scrolled to the end, with room for a box about fifty lines tall.
        EXPECT_GT(firstVisible, 150);
    });
}

}  // namespace
