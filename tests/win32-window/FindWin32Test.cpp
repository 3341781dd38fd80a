// Find on Win32, under Wine: Ctrl+F opens the system's Find dialog, owned
// by the window; its Find Next selects the match in the output box, F3 and
// Shift+F3 walk on and back, and closing it leaves the form alone.
#include <string>

#include "Wait.h"
#include "Win32DialogDriver.h"
#include "platform/dialog/FindBox.h"
#include "res/resource.h"
#include "ui/TarnbyDlg.h"

namespace {

// The Find dialog's field and the common dialogs' Find Next.
constexpr int kFindWhatField = 0x480;  // edt1

// A key with Ctrl or Shift held, as the window's thread reads the key state.
void PressWithModifier(const CDialogBase& dlg, int modifier, int virtualKey) {
    const auto hold = [&](bool down) {
        dlg.RunOnWindowThread([&] {
            BYTE keys[256];
            GetKeyboardState(keys);
            keys[modifier] = down ? 0x80 : 0;
            SetKeyboardState(keys);
        });
    };
    hold(true);
    Win32DialogDriver::PressVirtualKey(dlg, virtualKey);
    hold(false);
}

struct OwnedSearch {
    HWND owner;
    HWND found;
};

// A named procedure: 32-bit Windows calls it with its own convention, which
// a lambda cannot take.
BOOL CALLBACK FindOwnedFindDialog(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<OwnedSearch*>(param);
    if (GetWindow(window, GW_OWNER) == search->owner && IsWindowVisible(window) &&
        GetDlgItem(window, kFindWhatField) != nullptr) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindDialogOf(const CDialogBase& dlg) {
    OwnedSearch search{DialogWindowHandle(dlg), nullptr};
    EnumWindows(&FindOwnedFindDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::pair<std::size_t, std::size_t> Selection(const CDialogBase& dlg) {
    std::size_t start = 0;
    std::size_t end = 0;
    EXPECT_TRUE(dlg.GetEditSelection(IDC_EDIT_RESULT, start, end));
    return {start, end};
}

TEST(FindWin32, SystemFindDialogSelectsMatchesAndClosesWithoutTouchingTheForm) {
    const std::wstring text =
        L"Domain Name: EXAMPLE.COM\r\nRegistrar URL: http://www.example.com\r\n";
    CTarnbyDlg dlg;
    Driver().RunModal(dlg, [&] {
        dlg.SetDlgItemText(IDC_EDIT_RESULT, text);
        dlg.SetDlgItemText(IDC_EDIT_QUERY, L"example.com");
        Driver().Focus(dlg, IDC_EDIT_QUERY);
        PressWithModifier(dlg, VK_CONTROL, 'F');
        HWND find = nullptr;
        ASSERT_TRUE(WaitUntil("the Find dialog", [&] { return (find = FindDialogOf(dlg)); }));

        dlg.RunOnWindowThread([&] {
            SetDlgItemTextW(find, kFindWhatField, L"example");
            SendMessageW(GetDlgItem(find, IDOK), BM_CLICK, 0, 0);
        });
        Win32DialogDriver::Settle(dlg);
        EXPECT_EQ(Selection(dlg), std::make_pair(text.find(L"EXAMPLE"), text.find(L"EXAMPLE") + 7))
            << "case ignored by default";
        dlg.RunOnWindowThread([&] { SendMessageW(GetDlgItem(find, IDOK), BM_CLICK, 0, 0); });
        Win32DialogDriver::Settle(dlg);
        EXPECT_EQ(Selection(dlg).first, text.find(L"example"));

        Driver().Focus(dlg, IDC_EDIT_QUERY);
        Win32DialogDriver::PressVirtualKey(dlg, VK_F3);
        EXPECT_EQ(Selection(dlg).first, text.find(L"EXAMPLE")) << "F3 goes round the end";
        PressWithModifier(dlg, VK_SHIFT, VK_F3);
        EXPECT_EQ(Selection(dlg).first, text.find(L"example")) << "Shift+F3 goes back";

        // Cancel is the Find dialog's Escape.
        dlg.RunOnWindowThread([&] { SendMessageW(find, WM_COMMAND, IDCANCEL, 0); });
        EXPECT_TRUE(WaitUntil("the Find dialog to close", [&] {
            bool open = true;
            dlg.RunOnWindowThread([&] { open = IsFindBoxOpen(dlg); });
            return !open;
        }));
        EXPECT_EQ(dlg.GetDlgItemText(IDC_EDIT_QUERY), L"example.com");
        EXPECT_TRUE(dlg.IsWindowAlive());
    });
}

// While the Find dialog is open, appended lines leave the first line the
// user sees and the selection where they are; closed, the box follows its
// end again.
TEST(FindWin32, AppendsKeepTheViewWhileTheFindDialogIsOpen) {
    CTarnbyDlg dlg;
    Driver().RunModal(dlg, [&] {
        std::wstring lines;
        for (int line = 0; line < 300; ++line) lines += L"line " + std::to_wstring(line) + L"\r\n";
        dlg.SetDlgItemText(IDC_EDIT_RESULT, lines);
        Driver().Focus(dlg, IDC_EDIT_QUERY);
        PressWithModifier(dlg, VK_CONTROL, 'F');
        HWND find = nullptr;
        ASSERT_TRUE(WaitUntil("the Find dialog", [&] { return (find = FindDialogOf(dlg)); }));
        dlg.RunOnWindowThread([&] {
            SetDlgItemTextW(find, kFindWhatField, L"line 20");
            SendMessageW(GetDlgItem(find, IDOK), BM_CLICK, 0, 0);
        });
        Win32DialogDriver::Settle(dlg);
        const auto selected = Selection(dlg);
        HWND box = DialogItemHandle(dlg, IDC_EDIT_RESULT);
        LRESULT firstVisible = 0;
        dlg.RunOnWindowThread(
            [&] { firstVisible = SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0); });
        ASSERT_LT(firstVisible, 250);

        for (int line = 300; line < 400; ++line) dlg.AppendText(IDC_EDIT_RESULT, L"more\r\n");

        LRESULT now = 0;
        dlg.RunOnWindowThread([&] { now = SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0); });
        EXPECT_EQ(now, firstVisible);
        EXPECT_EQ(Selection(dlg), selected);
        dlg.RunOnWindowThread([&] { SendMessageW(find, WM_COMMAND, IDCANCEL, 0); });
        Win32DialogDriver::Settle(dlg);
        dlg.AppendText(IDC_EDIT_RESULT, L"last\r\n");
        dlg.RunOnWindowThread([&] { now = SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0); });
        EXPECT_GT(now, 300) << "the box follows its end again";
    });
}

}  // namespace
