// Construction, initialisation and the keyboard filter of the main window.
#include "ui/TarnbyDlg.h"

#include "res/TarnbyDialogTemplate.h"
#include "res/resource.h"
#include "ui/LookupSession.h"

CTarnbyDlg::CTarnbyDlg()
    : CDialogBase(kTarnbyDialogTemplate),
      m_hIcon(LoadIcon(IDI_MAIN)),
      m_queuedLines(LookupSession::kMaxQueuedLines) {}

CTarnbyDlg::~CTarnbyDlg() = default;

bool CTarnbyDlg::OnInitDialog() {
    CDialogBase::OnInitDialog();

    SetIcon(m_hIcon, true);
    SetIcon(m_hIcon, false);

    FillProductPanel();

    CheckDlgButton(IDC_RADIO_DOMAIN, BST_CHECKED);
    CheckDlgButton(IDC_CHECK_RECURSE, BST_CHECKED);
    // Shown only: the lookup always uses the whois port.
    SetDlgItemText(IDC_EDIT_PORT, L"43");
    // Replies are laid out in columns.
    SetFixedPitchFont(IDC_EDIT_RESULT);
    // No text stands before the output box to name it.
    SetAccessibleName(IDC_EDIT_RESULT, L"Lookup results");
    // "Specified Server" starts unchecked, so this disables the server box
    // and puts "default server" in it.
    OnBnClickedSpecifiedServer();
    FillServerList();
    SetBusy(false);
    // The focus goes to the first tab stop, the query box.
    return true;
}

bool CTarnbyDlg::PreTranslateMessage(const DialogMessage& msg) {
    // Escape would be the cancel command and close the window; here it does
    // nothing, in every control, idle or busy.
    if (msg.message == kMsgKeyDown && msg.virtualKey == VkEscape) return true;
    // Find, from any control, idle or busy; no other key changes.
    if (msg.message == kMsgKeyDown && msg.control && !msg.shift && msg.virtualKey == 'F') {
        OpenFind();
        return true;
    }
    if (msg.message == kMsgKeyDown && !msg.control && msg.virtualKey == VkF3) {
        FindAgain(!msg.shift);
        return true;
    }
    return CDialogBase::PreTranslateMessage(msg);
}
