// Control access by identifier. Each public function runs its work on the
// window's thread through the gate, so it is safe from any thread.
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

bool DialogImpl::GetText(int id, std::wstring& text) const {
    const ControlRecord* control = Find(id);
    if (!control || !control->window) return false;
    text = WindowText(control->window);
    return true;
}

bool DialogImpl::SetText(int id, std::wstring_view text) {
    const ControlRecord* control = Find(id);
    if (!control || !control->window) return false;
    const std::wstring terminated(text);
    return SetWindowTextW(control->window, terminated.c_str()) != FALSE;
}

bool DialogImpl::AppendToEdit(int id, std::wstring_view text) {
    const ControlRecord* control = Find(id);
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
    SendMessageW(edit, WM_SETREDRAW, FALSE, 0);
    SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(before), static_cast<LPARAM>(before));
    const std::wstring terminated(text);
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(terminated.c_str()));
    SendMessageW(edit, EM_SETSEL, selStart, static_cast<LPARAM>(selEnd));
    SendMessageW(edit, WM_VSCROLL, SB_BOTTOM, 0);
    SendMessageW(edit, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(edit, nullptr, TRUE);
    return GetWindowTextLengthW(edit) == before + static_cast<int>(text.size());
}

bool CDialogBase::GetDlgItemText(int id, std::wstring& text) const {
    bool ok = false;
    std::wstring result;
    const bool ran = RunOnWindowThread([&] { ok = m_impl->GetText(id, result); });
    if (!ran || !ok) return false;
    text = std::move(result);
    return true;
}

std::wstring CDialogBase::GetDlgItemText(int id) const {
    std::wstring text;
    GetDlgItemText(id, text);
    return text;
}

bool CDialogBase::SetDlgItemText(int id, std::wstring_view text) {
    bool ok = false;
    return RunOnWindowThread([&] { ok = m_impl->SetText(id, text); }) && ok;
}

bool CDialogBase::AppendText(int id, std::wstring_view text) {
    bool ok = false;
    return RunOnWindowThread([&] { ok = m_impl->AppendToEdit(id, text); }) && ok;
}

bool CDialogBase::EnableWindow(int id, bool enable) {
    bool ok = false;
    return RunOnWindowThread([&] {
               if (const ControlRecord* control = m_impl->Find(id)) {
                   ::EnableWindow(control->window, enable ? TRUE : FALSE);
                   ok = true;
               }
           }) &&
           ok;
}

bool CDialogBase::IsWindowEnabled(int id) const {
    bool enabled = false;
    RunOnWindowThread([&] {
        if (const ControlRecord* control = m_impl->Find(id))
            enabled = ::IsWindowEnabled(control->window) != FALSE;
    });
    return enabled;
}

int CDialogBase::IsDlgButtonChecked(int id) const {
    bool checked = false;
    RunOnWindowThread([&] {
        if (const ControlRecord* control = m_impl->Find(id)) {
            checked = SendMessageW(control->window, BM_GETCHECK, 0, 0) == 1;
        }
    });
    return checked ? BST_CHECKED : BST_UNCHECKED;
}

bool CDialogBase::CheckDlgButton(int id, int check) {
    bool ok = false;
    return RunOnWindowThread([&] {
               const ControlRecord* control = m_impl->Find(id);
               if (!control) return;
               constexpr std::uint32_t kCheckable =
                   DialogStyle::AutoCheckBox | DialogStyle::AutoRadioButton;
               if (!(control->style & kCheckable)) return;
               // BM_SETCHECK sends no click notification: no handler runs.
               SendMessageW(control->window, BM_SETCHECK, check == BST_CHECKED ? 1 : 0, 0);
               ok = true;
           }) &&
           ok;
}

bool CDialogBase::AppendComboString(int id, std::wstring_view text) {
    bool ok = false;
    return RunOnWindowThread([&] {
               const ControlRecord* control = m_impl->Find(id);
               if (!control || control->controlClass != ControlClass::ComboBox) return;
               const std::wstring terminated(text);
               // By position: the sort style does not move it, and the field
               // keeps its text.
               const LRESULT index =
                   SendMessageW(control->window, CB_INSERTSTRING, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(terminated.c_str()));
               ok = index >= 0;
           }) &&
           ok;
}

bool CDialogBase::IsIconic() const {
    bool iconic = false;
    RunOnWindowThread([&] { iconic = m_impl->window && ::IsIconic(m_impl->window); });
    return iconic;
}

bool CDialogBase::Invalidate() {
    return RunOnWindowThread([&] {
        if (m_impl->window) InvalidateRect(m_impl->window, nullptr, TRUE);
    });
}

int CDialogBase::GetFocusId() const {
    int id = 0;
    RunOnWindowThread([&] {
        if (m_impl->window) id = m_impl->IdOf(GetFocus());
    });
    return id;
}
