// The dialog's keyboard interface: every key message of the window passes
// PreTranslateMessage before the dialog manager sees it; the base
// (DialogControlCalls.cpp) turns Enter and Escape into commands as the
// dialog manager would.
#include "platform/dialog/BackendControls.h"
#include "platform/win32/DialogImpl.h"

bool DialogImpl::PreTranslate(const MSG& msg) {
    if (!window || ended) return false;
    if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP) return false;
    if (msg.hwnd != window && !IsChild(window, msg.hwnd)) return false;
    const int focusId = IdOf(GetFocus());
    // An open drop-down list takes the keyboard until it closes (Enter picks
    // an entry, Escape closes it): the dialog sees none of those keys.
    if (backend::IsListDropped(*this, focusId)) return false;
    // The framework numbers keys as the system does.
    const DialogMessage dialogMessage{msg.message == WM_KEYDOWN ? kMsgKeyDown : kMsgKeyUp, focusId,
                                      static_cast<int>(msg.wParam), GetKeyState(VK_CONTROL) < 0,
                                      GetKeyState(VK_SHIFT) < 0};
    return owner.PreTranslateMessage(dialogMessage);
}

void backend::ClickButton(DialogImpl& dialog, int id) {
    const ControlRecord* control = dialog.Find(id);
    // What the dialog manager sends for a click of a button: a WM_COMMAND
    // with BN_CLICKED from the control. A disabled button takes no click.
    if (!control || !::IsWindowEnabled(control->window)) return;
    SendMessageW(dialog.window, WM_COMMAND, MAKEWPARAM(control->id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(control->window));
}

bool backend::IsListDropped(const DialogImpl& dialog, int id) {
    const ControlRecord* control = dialog.Find(id);
    if (!control || control->controlClass != ControlClass::ComboBox) return false;
    // The dialog manager then hands Enter to the combo box's field, which
    // asks for it while the list is open and closes the list.
    return SendMessageW(control->window, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
}
