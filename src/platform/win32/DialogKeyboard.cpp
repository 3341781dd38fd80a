// The dialog's keyboard interface: every key message of the window passes
// PreTranslateMessage before the dialog manager sees it; the base turns
// Enter and Escape into commands as the dialog manager would.
#include "platform/win32/DialogImpl.h"

namespace {

bool IsPushButton(const ControlRecord& control) {
    return (control.style & (DialogStyle::PushButton | DialogStyle::DefPushButton)) != 0;
}

// What the dialog manager sends for a click of a button: a WM_COMMAND with
// BN_CLICKED from the control. A disabled button takes no click.
void ClickButton(HWND dialog, const ControlRecord& control) {
    if (!::IsWindowEnabled(control.window)) return;
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(control.id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(control.window));
}

}  // namespace

bool DialogImpl::PreTranslate(const MSG& msg) {
    if (!window || ended) return false;
    if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP) return false;
    if (msg.hwnd != window && !IsChild(window, msg.hwnd)) return false;
    // The framework numbers keys as the system does.
    const DialogMessage dialogMessage{msg.message == WM_KEYDOWN ? kMsgKeyDown : kMsgKeyUp,
                                      IdOf(GetFocus()), static_cast<int>(msg.wParam)};
    return owner.PreTranslateMessage(dialogMessage);
}

bool DialogImpl::DefaultKeyHandling(const DialogMessage& msg) {
    if (msg.message != kMsgKeyDown) return false;
    if (msg.virtualKey == VkEscape) {
        DispatchCommand(IDCANCEL);
        return true;
    }
    if (msg.virtualKey != VkReturn) return false;

    if (const ControlRecord* focused = Find(msg.controlId)) {
        if (IsPushButton(*focused)) {
            ClickButton(window, *focused);
            return true;
        }
        if (focused->style & DialogStyle::WantReturn) return false;
    }
    for (const ControlRecord& control : controls) {
        if (control.style & DialogStyle::DefPushButton) {
            ClickButton(window, control);
            return true;
        }
    }
    DispatchCommand(IDOK);
    return true;
}

bool CDialogBase::PreTranslateMessage(const DialogMessage& msg) {
    return m_impl->DefaultKeyHandling(msg);
}
