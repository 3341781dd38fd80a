// The keyboard around a lookup on the Win32 dialog manager, under Wine: the
// lock hands the focus to the Stop button, Enter or Space there stops the
// lookup, and Enter in the open server list only closes the list.
#include <atomic>
#include <string>

#include "CaseName.h"
#include "Wait.h"
#include "Win32DialogDriver.h"
#include "res/resource.h"
#include "ui/TarnbyDlg.h"

namespace {

// The lookup thread is never started: the test sees the clicks it causes
// and stops the lookup itself.
void NeverStartWorkers(CTarnbyDlg& dlg, std::atomic<int>& started) {
    dlg.SetThreadStarterForTesting([&started](unsigned (*)(void*), void*) {
        ++started;
        return true;
    });
}

// A click as the control's own: the button sends its notification.
void ClickOnWindowThread(CTarnbyDlg& dlg, int id) {
    dlg.RunOnWindowThread([&] { SendMessageW(DialogItemHandle(dlg, id), BM_CLICK, 0, 0); });
}

std::pair<DWORD, DWORD> QuerySelection(CTarnbyDlg& dlg) {
    DWORD start = 0;
    DWORD end = 0;
    dlg.RunOnWindowThread([&] {
        SendMessageW(DialogItemHandle(dlg, IDC_EDIT_QUERY), EM_GETSEL,
                     reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    });
    return {start, end};
}

bool HasSystemFocus(CTarnbyDlg& dlg, int id) {
    bool focused = false;
    dlg.RunOnWindowThread([&] { focused = GetFocus() == DialogItemHandle(dlg, id); });
    return focused;
}

struct LockCase {
    const char* name;
    int focus;     // where the focus is when the form locks
    int expected;  // where it is then
};

// The form's controls lose the focus to the button; the controls that stay
// enabled keep it.
const LockCase kLockCases[] = {
    {"QueryBox", IDC_EDIT_QUERY, IDC_BUTTON_WHOIS},
    {"Domain", IDC_RADIO_DOMAIN, IDC_BUTTON_WHOIS},
    {"Recuse", IDC_CHECK_RECURSE, IDC_BUTTON_WHOIS},
    {"SpecifiedServer", IDC_CHECK_SPECIFIED_SERVER, IDC_BUTTON_WHOIS},
    {"ServerBox", IDC_COMBO_SERVER, IDC_BUTTON_WHOIS},
    {"OutputBox", IDC_EDIT_RESULT, IDC_EDIT_RESULT},
    {"ClearButton", IDC_BUTTON_CLEAR, IDC_BUTTON_CLEAR},
    {"AutoClear", IDC_CHECK_AUTOCLEAR, IDC_CHECK_AUTOCLEAR},
};

class LockFocusTest : public ::testing::TestWithParam<LockCase> {};

TEST_P(LockFocusTest, ALockedControlHandsTheFocusToTheButton) {
    const LockCase& c = GetParam();
    CTarnbyDlg dlg;
    Driver().RunModal(dlg, [&] {
        if (c.focus == IDC_COMBO_SERVER) ClickOnWindowThread(dlg, IDC_CHECK_SPECIFIED_SERVER);
        Driver().Focus(dlg, c.focus);
        ASSERT_EQ(dlg.GetFocusId(), c.focus);
        dlg.SetBusy(true);
        EXPECT_EQ(dlg.GetFocusId(), c.expected);
        EXPECT_TRUE(HasSystemFocus(dlg, c.expected));
    });
}

INSTANTIATE_TEST_SUITE_P(Controls, LockFocusTest, ::testing::ValuesIn(kLockCases), CaseName{});

struct StopKeyCase {
    const char* name;
    int key;
};

class StopKeyTest : public ::testing::TestWithParam<StopKeyCase> {};

TEST_P(StopKeyTest, EnterStartsAndTheKeyStopsWithoutTheMouse) {
    CTarnbyDlg dlg;
    std::atomic<int> started{0};
    NeverStartWorkers(dlg, started);
    Driver().RunModal(dlg, [&] {
        dlg.SetDlgItemText(IDC_EDIT_QUERY, L"example.com");
        Driver().Focus(dlg, IDC_EDIT_QUERY);
        Win32DialogDriver::PressVirtualKey(dlg, VK_RETURN);
        ASSERT_EQ(started.load(), 1);
        ASSERT_TRUE(dlg.IsBusy());
        EXPECT_EQ(dlg.GetFocusId(), IDC_BUTTON_WHOIS);

        Win32DialogDriver::PressVirtualKey(dlg, GetParam().key);
        EXPECT_FALSE(dlg.IsBusy());
        EXPECT_EQ(started.load(), 1);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_BUTTON_WHOIS), L"Whois");
        // Ready for the next query, typed over the last one.
        EXPECT_EQ(dlg.GetFocusId(), IDC_EDIT_QUERY);
        EXPECT_EQ(QuerySelection(dlg), std::make_pair(DWORD{0}, DWORD{11}));

        Win32DialogDriver::PressVirtualKey(dlg, VK_RETURN);
        EXPECT_EQ(started.load(), 2);
        EXPECT_TRUE(dlg.IsBusy());
    });
}

INSTANTIATE_TEST_SUITE_P(Keys, StopKeyTest,
                         ::testing::Values(StopKeyCase{"Enter", VK_RETURN},
                                           StopKeyCase{"Space", VK_SPACE}),
                         CaseName{});

bool ServerListDropped(CTarnbyDlg& dlg) {
    bool dropped = false;
    dlg.RunOnWindowThread([&] {
        dropped = SendMessageW(DialogItemHandle(dlg, IDC_COMBO_SERVER), CB_GETDROPPEDSTATE, 0, 0) !=
                  FALSE;
    });
    return dropped;
}

TEST(ServerList, EnterInTheOpenListClosesItAndStartsNothing) {
    CTarnbyDlg dlg;
    std::atomic<int> started{0};
    NeverStartWorkers(dlg, started);
    Driver().RunModal(dlg, [&] {
        dlg.SetDlgItemText(IDC_EDIT_QUERY, L"example.com");
        ClickOnWindowThread(dlg, IDC_CHECK_SPECIFIED_SERVER);
        Driver().Focus(dlg, IDC_COMBO_SERVER);
        dlg.RunOnWindowThread([&] {
            SendMessageW(DialogItemHandle(dlg, IDC_COMBO_SERVER), CB_SHOWDROPDOWN, TRUE, 0);
        });
        ASSERT_TRUE(ServerListDropped(dlg));

        Win32DialogDriver::PressVirtualKey(dlg, VK_RETURN);
        EXPECT_FALSE(ServerListDropped(dlg));
        EXPECT_EQ(started.load(), 0);
        EXPECT_FALSE(dlg.IsBusy());
        EXPECT_EQ(dlg.GetFocusId(), IDC_COMBO_SERVER);

        // Closed, Enter there is the default button's again.
        Win32DialogDriver::PressVirtualKey(dlg, VK_RETURN);
        EXPECT_EQ(started.load(), 1);
        EXPECT_TRUE(dlg.IsBusy());
    });
}

}  // namespace
