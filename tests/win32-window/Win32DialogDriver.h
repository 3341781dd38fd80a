// The behaviour suite's driver on the Win32 dialog manager, for the Win32
// tests of their own too: the dialog's modal loop runs on the test's thread
// while drive runs on a thread beside it, acting as a user and a lookup
// thread would: keys posted to the focused control's queue, control calls
// through the framework from another thread.
#pragma once

#include "DialogDriver.h"
#include "platform/win32/DialogHandles.h"

class Win32DialogDriver : public DialogDriver {
  public:
    int RunModal(CDialogBase& dlg, const std::function<void()>& drive) override;
    void PressKey(const CDialogBase& dlg, DriverKey key) override;
    void Click(const CDialogBase& dlg, int id) override;
    void Focus(const CDialogBase& dlg, int id) override;
    void Type(const CDialogBase& dlg, int id, const std::wstring& text) override;
    void RequestClose(const CDialogBase& dlg) override;
    bool IsShown(const CDialogBase& dlg) override;
    int PendingCalls(const CDialogBase& dlg) override;
    std::vector<std::wstring> ComboEntries(const CDialogBase& dlg, int id) override;
    void ShowDropDown(const CDialogBase& dlg, int id) override;
    bool IsDroppedDown(const CDialogBase& dlg, int id) override;
    bool HasSystemFocus(const CDialogBase& dlg, int id) override;
    std::wstring SelectedText(const CDialogBase& dlg, int id) override;
    testing::AssertionResult WaitFor(const std::string& what,
                                     const std::function<bool()>& condition) override;
    std::wstring ProgramName() override;

    // Any virtual key, to the control with the focus.
    static void PressVirtualKey(const CDialogBase& dlg, int virtualKey);
    // Returns once the window's thread has handled everything posted to it
    // so far: a step queued behind those messages runs after them.
    static void Settle(const CDialogBase& dlg);
};
