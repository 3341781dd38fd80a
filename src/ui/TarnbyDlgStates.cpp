// The idle and busy states of the form and the rules of the server controls.
#include "res/resource.h"
#include "ui/ServerList.h"
#include "ui/TarnbyDlg.h"

namespace {

// The controls of the lookup form that a running lookup locks, in the order
// they change.
constexpr int kFormControls[] = {
    IDC_EDIT_QUERY,   IDC_RADIO_DOMAIN, IDC_RADIO_REGISTRAR, IDC_RADIO_NAMESERVER,
    IDC_RADIO_IP,     IDC_RADIO_RAW,    IDC_CHECK_RECURSE,   IDC_CHECK_SPECIFIED_SERVER,
    IDC_COMBO_SERVER,
};

bool IsFormControl(int id) {
    for (int formId : kFormControls) {
        if (formId == id) return true;
    }
    return false;
}

}  // namespace

void CTarnbyDlg::SetBusy(bool busy) {
    const bool wasBusy = m_bBusy.exchange(busy ? 1 : 0) != 0;
    // A control that is about to be locked would take the keyboard focus
    // with it, and the keyboard would reach nothing until the lookup ends:
    // the focus moves on to the button that stops it, so Enter or Space
    // there stops it.
    if (busy && IsFormControl(GetFocusId())) GotoDlgCtrl(IDC_BUTTON_WHOIS);
    for (int id : kFormControls) EnableWindow(id, !busy);
    SetDlgItemText(IDC_BUTTON_WHOIS, busy ? L"Stop" : L"Whois");
    // Back in idle the server rules take away again what they forbid.
    if (!busy) RefreshServerControls(false);
    // A lookup that ends leaves the query ready to be replaced by the next
    // one. Only at the end itself: a late second idle (the worker's, after a
    // Stop) must not select again what the user has begun to type.
    if (wasBusy && !busy) FocusQuery();
}

void CTarnbyDlg::FocusQuery() {
    GotoDlgCtrl(IDC_EDIT_QUERY);
}

void CTarnbyDlg::RefreshServerControls(bool reset) {
    if (reset) CheckDlgButton(IDC_CHECK_SPECIFIED_SERVER, BST_UNCHECKED);
    OnBnClickedSpecifiedServer();
    // Registrar and name server lookups always go to the registry's server.
    const bool registryOnly = IsDlgButtonChecked(IDC_RADIO_REGISTRAR) == BST_CHECKED ||
                              IsDlgButtonChecked(IDC_RADIO_NAMESERVER) == BST_CHECKED;
    EnableWindow(IDC_CHECK_SPECIFIED_SERVER, !registryOnly);
    EnableWindow(IDC_EDIT_PORT, false);
}

void CTarnbyDlg::OnBnClickedSpecifiedServer() {
    if (IsDlgButtonChecked(IDC_CHECK_SPECIFIED_SERVER) == BST_CHECKED) {
        EnableWindow(IDC_COMBO_SERVER, true);
    } else {
        EnableWindow(IDC_COMBO_SERVER, false);
        SetDlgItemText(IDC_COMBO_SERVER, kDefaultServerEntry);
    }
}

void CTarnbyDlg::OnBnClickedQueryType() {
    RefreshServerControls(true);
}
