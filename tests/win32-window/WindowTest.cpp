// The main window on the Win32 dialog manager where the system's own
// controls show: the window's icons, and the output box's selection and
// scroll position through an append. The behaviour every backend shares is
// in tests/dialog.
#include <string>

#include "Win32DialogDriver.h"
#include "res/resource.h"
#include "ui/TarnbyDlg.h"

namespace {

TEST(MainWindow, OpensVisibleWithBothIconsSet) {
    CTarnbyDlg dlg;
    Driver().RunModal(dlg, [&] {
        HWND window = DialogWindowHandle(dlg);
        EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
        EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);
        EXPECT_TRUE(IsWindowVisible(window));
    });
}

TEST(MainWindow, AppendKeepsTheUsersSelectionAndShowsTheEnd) {
    CTarnbyDlg dlg;
    Driver().RunModal(dlg, [&] {
        std::wstring many;
        for (int i = 0; i < 200; ++i) many += L"line " + std::to_wstring(i) + L"\r\n";
        dlg.AppendText(IDC_EDIT_RESULT, many);
        HWND box = DialogItemHandle(dlg, IDC_EDIT_RESULT);
        dlg.RunOnWindowThread([&] { SendMessageW(box, EM_SETSEL, 2, 5); });
        dlg.AppendText(IDC_EDIT_RESULT, L"last\r\n");
        DWORD start = 0;
        DWORD end = 0;
        dlg.RunOnWindowThread([&] {
            SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end));
        });
        EXPECT_EQ(start, 2u);
        EXPECT_EQ(end, 5u);
        // The last line is in view: the first visible line is far down.
        LRESULT firstVisible = 0;
        dlg.RunOnWindowThread(
            [&] { firstVisible = SendMessageW(box, EM_GETFIRSTVISIBLELINE, 0, 0); });
        EXPECT_GT(firstVisible, 150);
    });
}

}  // namespace
