// The keyboard around a lookup, the same on every backend: the lock hands
// the focus of a locked control to the Stop button, Enter or Space there
// stops the lookup, and Enter or Escape in the open server list only closes
// the list.
#include <atomic>
#include <string>

#include "BehaviourTest.h"
#include "CaseName.h"
#include "res/resource.h"
#include "ui/TarnbyDlg.h"
#include "whois/LookupJob.h"

namespace {

using LookupKeyboardTest = BehaviourTest;

// A main window whose lookups start no thread: the test counts the starts
// and stops the lookup itself. The job is the worker's to free, so the
// stand-in frees it.
class CountedLookupTest : public LookupKeyboardTest {
  protected:
    CountedLookupTest() {
        dlg.SetThreadStarterForTesting([this](unsigned (*)(void*), void* param) {
            delete static_cast<LookupJob*>(param);
            ++started;
            return true;
        });
    }

    std::atomic<int> started{0};
    CTarnbyDlg dlg;
};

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
    {"Raw", IDC_RADIO_RAW, IDC_BUTTON_WHOIS},
    {"Recuse", IDC_CHECK_RECURSE, IDC_BUTTON_WHOIS},
    {"SpecifiedServer", IDC_CHECK_SPECIFIED_SERVER, IDC_BUTTON_WHOIS},
    {"ServerBox", IDC_COMBO_SERVER, IDC_BUTTON_WHOIS},
    {"OutputBox", IDC_EDIT_RESULT, IDC_EDIT_RESULT},
    {"ClearButton", IDC_BUTTON_CLEAR, IDC_BUTTON_CLEAR},
    {"AutoClear", IDC_CHECK_AUTOCLEAR, IDC_CHECK_AUTOCLEAR},
    {"QuickLaunchUrl", IDC_EDIT_QUICKURL, IDC_EDIT_QUICKURL},
};

class LockFocusTest : public LookupKeyboardTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockFocusTest, ALockedControlHandsTheFocusToTheButton) {
    const LockCase& c = GetParam();
    CTarnbyDlg dlg;
    driver().RunModal(dlg, [&] {
        if (c.focus == IDC_COMBO_SERVER) driver().Click(dlg, IDC_CHECK_SPECIFIED_SERVER);
        driver().Focus(dlg, c.focus);
        ASSERT_EQ(dlg.GetFocusId(), c.focus);
        dlg.SetBusy(true);
        EXPECT_EQ(dlg.GetFocusId(), c.expected);
        // The keys follow the system's focus, not the window's record of it.
        EXPECT_TRUE(driver().HasSystemFocus(dlg, c.expected));
    });
}

INSTANTIATE_TEST_SUITE_P(Controls, LockFocusTest, ::testing::ValuesIn(kLockCases), CaseName{});

struct StopKeyCase {
    const char* name;
    DriverKey key;
};

class StopKeyTest : public CountedLookupTest, public ::testing::WithParamInterface<StopKeyCase> {};

TEST_P(StopKeyTest, EnterStartsAndTheKeyStopsWithoutTheMouse) {
    driver().RunModal(dlg, [&] {
        dlg.SetDlgItemText(IDC_EDIT_QUERY, L"example.com");
        driver().Focus(dlg, IDC_EDIT_QUERY);
        driver().PressKey(dlg, DriverKey::Enter);
        ASSERT_EQ(started.load(), 1);
        ASSERT_TRUE(dlg.IsBusy());
        EXPECT_EQ(dlg.GetFocusId(), IDC_BUTTON_WHOIS);
        EXPECT_TRUE(driver().HasSystemFocus(dlg, IDC_BUTTON_WHOIS));

        driver().PressKey(dlg, GetParam().key);
        EXPECT_FALSE(dlg.IsBusy());
        EXPECT_EQ(started.load(), 1);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_BUTTON_WHOIS), L"Whois");
        // Ready for the next query, typed over the last one.
        EXPECT_EQ(dlg.GetFocusId(), IDC_EDIT_QUERY);
        EXPECT_TRUE(driver().HasSystemFocus(dlg, IDC_EDIT_QUERY));
        EXPECT_EQ(driver().SelectedText(dlg, IDC_EDIT_QUERY), L"example.com");

        // And Enter there runs it again.
        driver().PressKey(dlg, DriverKey::Enter);
        EXPECT_EQ(started.load(), 2);
        EXPECT_TRUE(dlg.IsBusy());
    });
}

INSTANTIATE_TEST_SUITE_P(Keys, StopKeyTest,
                         ::testing::Values(StopKeyCase{"Enter", DriverKey::Enter},
                                           StopKeyCase{"Space", DriverKey::Space}),
                         CaseName{});

TEST_F(CountedLookupTest, EnterInTheOpenServerListClosesItAndStartsNothing) {
    driver().RunModal(dlg, [&] {
        dlg.SetDlgItemText(IDC_EDIT_QUERY, L"example.com");
        driver().Click(dlg, IDC_CHECK_SPECIFIED_SERVER);
        driver().Focus(dlg, IDC_COMBO_SERVER);
        driver().ShowDropDown(dlg, IDC_COMBO_SERVER);
        ASSERT_TRUE(driver().WaitFor("the server list to open", [&] {
            return driver().IsDroppedDown(dlg, IDC_COMBO_SERVER);
        }));

        driver().PressKey(dlg, DriverKey::Enter);
        EXPECT_TRUE(driver().WaitFor("the server list to close", [&] {
            return !driver().IsDroppedDown(dlg, IDC_COMBO_SERVER);
        }));
        EXPECT_EQ(started.load(), 0);
        EXPECT_FALSE(dlg.IsBusy());
        EXPECT_EQ(dlg.GetFocusId(), IDC_COMBO_SERVER);

        // Closed, Enter there is the default button's again.
        driver().PressKey(dlg, DriverKey::Enter);
        EXPECT_EQ(started.load(), 1);
        EXPECT_TRUE(dlg.IsBusy());
    });
}

// Escape is nothing to the window (MainWindowBehaviourTest), but the open
// list takes it first: the list closes, leaving the box's text, the window
// and the lookup as they were.
TEST_F(CountedLookupTest, EscapeInTheOpenServerListClosesItAndNothingElse) {
    driver().RunModal(dlg, [&] {
        dlg.SetDlgItemText(IDC_EDIT_QUERY, L"example.com");
        driver().Click(dlg, IDC_CHECK_SPECIFIED_SERVER);
        driver().Type(dlg, IDC_COMBO_SERVER, L"whois.example.net");
        driver().Focus(dlg, IDC_COMBO_SERVER);
        driver().ShowDropDown(dlg, IDC_COMBO_SERVER);
        ASSERT_TRUE(driver().WaitFor("the server list to open", [&] {
            return driver().IsDroppedDown(dlg, IDC_COMBO_SERVER);
        }));

        driver().PressKey(dlg, DriverKey::Escape);
        EXPECT_TRUE(driver().WaitFor("the server list to close", [&] {
            return !driver().IsDroppedDown(dlg, IDC_COMBO_SERVER);
        }));
        EXPECT_TRUE(dlg.IsWindowAlive());
        EXPECT_TRUE(driver().IsShown(dlg));
        EXPECT_EQ(started.load(), 0);
        EXPECT_FALSE(dlg.IsBusy());
        EXPECT_EQ(dlg.GetFocusId(), IDC_COMBO_SERVER);
        EXPECT_EQ(dlg.GetDlgItemText(IDC_COMBO_SERVER), L"whois.example.net");

        // Closed, Escape there is nothing again.
        driver().PressKey(dlg, DriverKey::Escape);
        EXPECT_TRUE(dlg.IsWindowAlive());
        EXPECT_EQ(started.load(), 0);
    });
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
