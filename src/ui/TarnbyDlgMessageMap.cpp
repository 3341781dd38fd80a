// Which handler a click on each control goes to, in the order the window
// was first laid out.
#include "res/resource.h"
#include "ui/TarnbyDlg.h"

// Both tables are function statics, built once and shared by every window, so the returned pointer
// stays valid after the call.
const MessageMap* CTarnbyDlg::GetMessageMap() const {
    // The five query type buttons share one handler, which unchecks "Specified Server": picking IP
    // with a server typed in puts "default server" back and locks the server box.
    static const MessageMapEntry kEntries[] = {
        BnClicked(IDC_BUTTON_CLEAR, &CTarnbyDlg::OnBnClickedClear),
        BnClicked(IDC_BUTTON_COPY, &CTarnbyDlg::OnBnClickedCopy),
        BnClicked(IDC_BUTTON_SAVE, &CTarnbyDlg::OnBnClickedSave),
        BnClicked(IDC_BUTTON_QUICKLAUNCH, &CTarnbyDlg::OnBnClickedQuickLaunch),
        BnClicked(IDC_BUTTON_GO, &CTarnbyDlg::OnBnClickedGo),
        BnClicked(IDC_BUTTON_HELP, &CTarnbyDlg::OnBnClickedHelp),
        BnClicked(IDC_BUTTON_UPDATE, &CTarnbyDlg::OnBnClickedUpdate),
        BnClicked(IDC_BUTTON_WHOIS, &CTarnbyDlg::OnBnClickedWhois),
        BnClicked(IDC_CHECK_SPECIFIED_SERVER, &CTarnbyDlg::OnBnClickedSpecifiedServer),
        BnClicked(IDC_RADIO_DOMAIN, &CTarnbyDlg::OnBnClickedQueryType),
        BnClicked(IDC_RADIO_REGISTRAR, &CTarnbyDlg::OnBnClickedQueryType),
        BnClicked(IDC_RADIO_NAMESERVER, &CTarnbyDlg::OnBnClickedQueryType),
        BnClicked(IDC_RADIO_IP, &CTarnbyDlg::OnBnClickedQueryType),
        BnClicked(IDC_RADIO_RAW, &CTarnbyDlg::OnBnClickedQueryType),
    };
    // Passing the base class's map keeps its entries linked to this one.
    static const MessageMap kMap{CDialogBase::GetThisMessageMap(), kEntries};
    return &kMap;
}
