// Which handler a click on each control goes to.
#include "res/resource.h"
#include "ui/TarnbyDlg.h"

const MessageMap* CTarnbyDlg::GetMessageMap() const {
    static const MessageMapEntry kEntries[] = {
        BnClicked(IDC_CHECK_SPECIFIED_SERVER, &CTarnbyDlg::OnBnClickedSpecifiedServer),
        BnClicked(IDC_RADIO_DOMAIN, &CTarnbyDlg::OnBnClickedQueryType),
        BnClicked(IDC_RADIO_REGISTRAR, &CTarnbyDlg::OnBnClickedQueryType),
        BnClicked(IDC_RADIO_NAMESERVER, &CTarnbyDlg::OnBnClickedQueryType),
        BnClicked(IDC_RADIO_IP, &CTarnbyDlg::OnBnClickedQueryType),
        BnClicked(IDC_RADIO_RAW, &CTarnbyDlg::OnBnClickedQueryType),
        BnClicked(IDC_BUTTON_WHOIS, &CTarnbyDlg::OnBnClickedWhois),
        BnClicked(IDC_BUTTON_CLEAR, &CTarnbyDlg::OnBnClickedClear),
        BnClicked(IDC_BUTTON_COPY, &CTarnbyDlg::OnBnClickedCopy),
        BnClicked(IDC_BUTTON_SAVE, &CTarnbyDlg::OnBnClickedSave),
    };
    static const MessageMap kMap{CDialogBase::GetThisMessageMap(), kEntries};
    return &kMap;
}
