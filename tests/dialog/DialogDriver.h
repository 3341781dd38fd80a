// What the behaviour suite needs from a window backend to act as the user
// and the lookup threads do: run a dialog modally, press keys, click, focus,
// type, ask the window to close and wait. Each GUI test program links one
// implementation (the toolkit's or the Win32 dialog manager's), so the same
// tests hold both backends to the same behaviour.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dialog/DialogBase.h"

enum class DriverKey { Enter, Escape, Tab, Space };

class DialogDriver {
  public:
    virtual ~DialogDriver() = default;

    // Runs dlg modally on this thread and calls drive once the window is up
    // and initialised; ends the dialog after drive unless it has ended.
    // Returns DoModal's result. Where drive runs is the backend's affair
    // (the window's thread or one beside it): it reaches the dialog only
    // through calls that any thread may make, and through this driver.
    virtual int RunModal(CDialogBase& dlg, const std::function<void()>& drive) = 0;

    // A key as the keyboard delivers it: to the control with the focus, or
    // to an open drop-down list, which takes the keyboard while it is open.
    virtual void PressKey(const CDialogBase& dlg, DriverKey key) = 0;
    // A click on the control as the user makes it: none on a disabled one.
    virtual void Click(const CDialogBase& dlg, int id) = 0;
    // Gives the control the focus as the user's Tab or click would.
    virtual void Focus(const CDialogBase& dlg, int id) = 0;
    // Types text into an edit field or a combo box's field, over what was
    // there.
    virtual void Type(const CDialogBase& dlg, int id, const std::wstring& text) = 0;
    // The close box (or Alt+F4): the window's close request.
    virtual void RequestClose(const CDialogBase& dlg) = 0;

    virtual bool IsShown(const CDialogBase& dlg) = 0;
    // How many calls of other threads wait in the window's queue.
    virtual int PendingCalls(const CDialogBase& dlg) = 0;
    // A combo box's list, in its order.
    virtual std::vector<std::wstring> ComboEntries(const CDialogBase& dlg, int id) = 0;
    // Opens a combo box's drop-down list as its arrow does.
    virtual void ShowDropDown(const CDialogBase& dlg, int id) = 0;
    virtual bool IsDroppedDown(const CDialogBase& dlg, int id) = 0;
    // Whether the system's keyboard focus is in the control (a combo box's
    // field counts as the box): the keys go there, whatever the dialog
    // recorded as its focus.
    virtual bool HasSystemFocus(const CDialogBase& dlg, int id) = 0;
    // The text selected in an edit field.
    virtual std::wstring SelectedText(const CDialogBase& dlg, int id) = 0;

    // Waits until condition holds, letting the window carry out what other
    // threads asked of it meanwhile; a wait that runs out says what it
    // waited for.
    virtual testing::AssertionResult WaitFor(const std::string& what,
                                             const std::function<bool()>& condition) = 0;

    // This program's file name without folder and extension: the caption
    // of its message boxes.
    virtual std::wstring ProgramName() = 0;
};

// The driver of the backend this program is built for.
DialogDriver& Driver();
