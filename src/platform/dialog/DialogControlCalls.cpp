// The control calls of CDialogBase and the keyboard interface of a dialog,
// the same on every backend: each call goes to the window's thread through
// the gate, where the backend does the work (BackendControls.h).
#include "platform/dialog/BackendControls.h"
#include "platform/dialog/DialogBase.h"

// The backend fills a local string, and text is replaced only once the step has run and succeeded,
// so on failure the caller's string keeps its old content.
bool CDialogBase::GetDlgItemText(int id, std::wstring& text) const {
    bool ok = false;
    std::wstring result;
    const bool ran = RunOnWindowThread([&] { ok = backend::GetControlText(*m_impl, id, result); });
    if (!ran || !ok) return false;
    text = std::move(result);
    return true;
}

// An empty result can mean an empty control, an unknown identifier or a closed window; the
// overload returning bool tells success from failure.
std::wstring CDialogBase::GetDlgItemText(int id) const {
    std::wstring text;
    GetDlgItemText(id, text);
    return text;
}

// The left side of && runs the step before ok is read, so a closed window and a refusal by the
// backend both come back as false. The other setters here follow the same pattern.
bool CDialogBase::SetDlgItemText(int id, std::wstring_view text) {
    bool ok = false;
    return RunOnWindowThread([&] { ok = backend::SetControlText(*m_impl, id, text); }) && ok;
}

bool CDialogBase::AppendText(int id, std::wstring_view text) {
    bool ok = false;
    return RunOnWindowThread([&] { ok = backend::AppendToEditBox(*m_impl, id, text); }) && ok;
}

bool CDialogBase::GetEditSelection(int id, std::size_t& start, std::size_t& end) const {
    bool ok = false;
    std::size_t from = 0;
    std::size_t to = 0;
    const bool ran =
        RunOnWindowThread([&] { ok = backend::GetEditSelection(*m_impl, id, from, to); });
    if (!ran || !ok) return false;
    start = from;
    end = to;
    return true;
}

bool CDialogBase::SetEditSelection(int id, std::size_t start, std::size_t end) {
    bool ok = false;
    return RunOnWindowThread([&] { ok = backend::SetEditSelection(*m_impl, id, start, end); }) &&
           ok;
}

bool CDialogBase::SetKeepViewOnAppend(int id, bool keep) {
    bool ok = false;
    return RunOnWindowThread([&] { ok = backend::SetKeepViewOnAppend(*m_impl, id, keep); }) && ok;
}

bool CDialogBase::EnableWindow(int id, bool enable) {
    bool ok = false;
    return RunOnWindowThread([&] { ok = backend::EnableControl(*m_impl, id, enable); }) && ok;
}

// The initial false stands when the step never ran, so a closed window reads as a disabled
// control.
bool CDialogBase::IsWindowEnabled(int id) const {
    bool enabled = false;
    RunOnWindowThread([&] { enabled = backend::IsControlEnabled(*m_impl, id); });
    return enabled;
}

int CDialogBase::IsDlgButtonChecked(int id) const {
    bool checked = false;
    RunOnWindowThread([&] { checked = backend::IsButtonChecked(*m_impl, id); });
    return checked ? BST_CHECKED : BST_UNCHECKED;
}

// Only BST_CHECKED sets the mark; another value, such as 2, compares unequal and clears it.
bool CDialogBase::CheckDlgButton(int id, int check) {
    bool ok = false;
    return RunOnWindowThread(
               [&] { ok = backend::SetButtonChecked(*m_impl, id, check == BST_CHECKED); }) &&
           ok;
}

bool CDialogBase::AppendComboString(int id, std::wstring_view text) {
    bool ok = false;
    return RunOnWindowThread([&] { ok = backend::AppendComboItem(*m_impl, id, text); }) && ok;
}

bool CDialogBase::GotoDlgCtrl(int id) {
    bool ok = false;
    return RunOnWindowThread([&] { ok = backend::FocusControl(*m_impl, id); }) && ok;
}

bool CDialogBase::SetFixedPitchFont(int id) {
    bool ok = false;
    return RunOnWindowThread([&] { ok = backend::SetFixedPitchFont(*m_impl, id); }) && ok;
}

bool CDialogBase::SetAccessibleName(int id, std::wstring_view name) {
    bool ok = false;
    return RunOnWindowThread([&] { ok = backend::SetAccessibleName(*m_impl, id, name); }) && ok;
}

bool CDialogBase::IsIconic() const {
    bool iconic = false;
    RunOnWindowThread([&] { iconic = backend::IsMinimized(*m_impl); });
    return iconic;
}

// True means the repaint step ran; the backend reports no result of its own.
bool CDialogBase::Invalidate() {
    return RunOnWindowThread([&] { backend::Repaint(*m_impl); });
}

// 0 also comes back when the window is gone.
int CDialogBase::GetFocusId() const {
    int id = 0;
    RunOnWindowThread([&] { id = backend::FocusedControlId(*m_impl); });
    return id;
}

namespace {

const DialogItemTemplate* FindItem(const DialogTemplate& dialogTemplate, int id) {
    if (id == -1) return nullptr;  // texts and frames nobody addresses
    for (const DialogItemTemplate& item : dialogTemplate.items) {
        if (item.id == id) return &item;
    }
    return nullptr;
}

// Check boxes and radio buttons carry neither bit, so Enter on one of them goes on to the default
// button.
bool IsPushButton(const DialogItemTemplate& item) {
    return (item.style & (DialogStyle::PushButton | DialogStyle::DefPushButton)) != 0;
}

}  // namespace

bool CDialogBase::PreTranslateMessage(const DialogMessage& msg) {
    if (msg.message != kMsgKeyDown) return false;
    if (msg.virtualKey == VkEscape) {
        // Escape is consumed whether or not a handler was found.
        DispatchCommand(*this, IDCANCEL);
        return true;
    }
    if (msg.virtualKey != VkReturn) return false;

    const DialogTemplate& dialogTemplate = backend::TemplateOf(*m_impl);
    // With the focus on the window itself controlId is 0; if no item has that identifier, Enter
    // goes straight to the default button search.
    if (const DialogItemTemplate* focused = FindItem(dialogTemplate, msg.controlId)) {
        if (IsPushButton(*focused)) {
            backend::ClickButton(*m_impl, focused->id);
            return true;
        }
        // Returning false leaves Enter to the edit box, which types its line break. This must come
        // before the search below, or the default button would take the key.
        if (focused->style & DialogStyle::WantReturn) return false;
    }
    // The first default button in template order wins. If it is disabled the click does nothing,
    // yet the key is consumed and IDOK is not sent.
    for (const DialogItemTemplate& item : dialogTemplate.items) {
        if (item.style & DialogStyle::DefPushButton) {
            backend::ClickButton(*m_impl, item.id);
            return true;
        }
    }
    // Reached only when the template has no default button.
    DispatchCommand(*this, IDOK);
    return true;
}
