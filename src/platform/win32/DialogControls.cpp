// The controls' text and state, on the window's thread; the dialog's calls
// reach these through the gate (DialogControlCalls.cpp).
#include "platform/dialog/BackendControls.h"
#include "platform/win32/DialogImpl.h"

namespace {

std::wstring WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

}  // namespace

bool backend::GetControlText(const DialogImpl& dialog, int id, std::wstring& text) {
    const ControlRecord* control = dialog.Find(id);
    if (!control || !control->window) return false;
    text = WindowText(control->window);
    return true;
}

bool backend::SetControlText(DialogImpl& dialog, int id, std::wstring_view text) {
    const ControlRecord* control = dialog.Find(id);
    if (!control || !control->window) return false;
    const std::wstring terminated(text);
    return SetWindowTextW(control->window, terminated.c_str()) != FALSE;
}

bool backend::AppendToEditBox(DialogImpl& dialog, int id, std::wstring_view text) {
    const ControlRecord* control = dialog.Find(id);
    if (!control || control->controlClass != ControlClass::Edit ||
        !(control->style & DialogStyle::MultiLine))
        return false;
    HWND edit = control->window;
    const int before = GetWindowTextLengthW(edit);
    // The user's selection survives the append: the new text goes in at the
    // end through a selection of its own, then the old one comes back.
    DWORD selStart = 0;
    DWORD selEnd = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                 reinterpret_cast<LPARAM>(&selEnd));
    // At the end by position: a selection of (-1, -1) would only drop the
    // selection where the caret stands.
    // Drawing waits until the append is whole: the box paints once, at the
    // end, instead of after each of the steps below.
    const LRESULT firstVisible = SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    SendMessageW(edit, WM_SETREDRAW, FALSE, 0);
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(before), static_cast<LPARAM>(before));
    const std::wstring terminated(text);
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(terminated.c_str()));
    SendMessageW(edit, EM_SETSEL, selStart, static_cast<LPARAM>(selEnd));
    if (control->keepViewOnAppend) {
        // Back to the first line the user saw, wherever the append left it.
        const LRESULT now = SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
        SendMessageW(edit, EM_LINESCROLL, 0, static_cast<LPARAM>(firstVisible - now));
    } else {
        SendMessageW(edit, WM_VSCROLL, SB_BOTTOM, 0);
    }
    SendMessageW(edit, WM_SETREDRAW, TRUE, 0);
    // With drawing off the box moved its scroll bar without showing it: the
    // frame, where the scroll bar lives, is redrawn with the text. At once:
    // the system paints only when no message waits, and a lookup's next
    // batch of lines is often waiting already, so a deferred paint could wait
    // for the whole reply.
    RedrawWindow(edit, nullptr, nullptr,
                 RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    return GetWindowTextLengthW(edit) == before + static_cast<int>(text.size());
}

namespace {

HWND MultiLineEdit(const ControlRecord* control) {
    if (!control || control->controlClass != ControlClass::Edit ||
        !(control->style & DialogStyle::MultiLine))
        return nullptr;
    return control->window;
}

}  // namespace

bool backend::GetEditSelection(const DialogImpl& dialog, int id, std::size_t& start,
                               std::size_t& end) {
    HWND edit = MultiLineEdit(dialog.Find(id));
    if (!edit) return false;
    // The box's offsets are those of the text it keeps, which is the text
    // GetDlgItemText gives.
    DWORD from = 0;
    DWORD to = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    start = from;
    end = to;
    return true;
}

bool backend::SetEditSelection(DialogImpl& dialog, int id, std::size_t start, std::size_t end) {
    HWND edit = MultiLineEdit(dialog.Find(id));
    if (!edit || start > end || end > static_cast<std::size_t>(GetWindowTextLengthW(edit)))
        return false;
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    return true;
}

bool backend::SetKeepViewOnAppend(DialogImpl& dialog, int id, bool keep) {
    ControlRecord* control = dialog.Find(id);
    if (!MultiLineEdit(control)) return false;
    control->keepViewOnAppend = keep;
    return true;
}

bool backend::EnableControl(DialogImpl& dialog, int id, bool enable) {
    const ControlRecord* control = dialog.Find(id);
    if (!control) return false;
    ::EnableWindow(control->window, enable ? TRUE : FALSE);
    return true;
}

bool backend::IsControlEnabled(const DialogImpl& dialog, int id) {
    const ControlRecord* control = dialog.Find(id);
    return control && ::IsWindowEnabled(control->window) != FALSE;
}

bool backend::IsButtonChecked(const DialogImpl& dialog, int id) {
    const ControlRecord* control = dialog.Find(id);
    return control && SendMessageW(control->window, BM_GETCHECK, 0, 0) == 1;
}

bool backend::SetButtonChecked(DialogImpl& dialog, int id, bool checked) {
    const ControlRecord* control = dialog.Find(id);
    if (!control) return false;
    constexpr std::uint32_t kCheckable = DialogStyle::AutoCheckBox | DialogStyle::AutoRadioButton;
    if (!(control->style & kCheckable)) return false;
    // BM_SETCHECK sends no click notification: no handler runs.
    SendMessageW(control->window, BM_SETCHECK, checked ? 1 : 0, 0);
    return true;
}

bool backend::AppendComboItem(DialogImpl& dialog, int id, std::wstring_view text) {
    const ControlRecord* control = dialog.Find(id);
    if (!control || control->controlClass != ControlClass::ComboBox) return false;
    const std::wstring terminated(text);
    // By position: the sort style does not move it, and the field keeps its
    // text.
    const LRESULT index = SendMessageW(control->window, CB_INSERTSTRING, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(terminated.c_str()));
    return index >= 0;
}

bool backend::IsMinimized(const DialogImpl& dialog) {
    return dialog.window && ::IsIconic(dialog.window);
}

void backend::Repaint(DialogImpl& dialog) {
    if (dialog.window) InvalidateRect(dialog.window, nullptr, TRUE);
}

int backend::FocusedControlId(const DialogImpl& dialog) {
    return dialog.window ? dialog.IdOf(GetFocus()) : 0;
}
