// Find in the transcript. While the find box is open, lines that arrive
// leave the user's selection and view alone, so a match stays in sight
// while a lookup goes on appending.
#include "res/resource.h"
#include "ui/FindText.h"
#include "ui/TarnbyDlg.h"

void CTarnbyDlg::OpenFind() {
    FindBoxEvents events;
    events.findNext = [this](const FindRequest& request) {
        m_findRequest = request;
        FindAndSelect(request);
    };
    events.closed = [this] { SetKeepViewOnAppend(IDC_EDIT_RESULT, false); };
    if (OpenFindBox(*this, m_findRequest, std::move(events))) {
        SetKeepViewOnAppend(IDC_EDIT_RESULT, true);
    }
}

void CTarnbyDlg::FindAgain(bool forward) {
    if (m_findRequest.text.empty()) {
        OpenFind();
        return;
    }
    FindRequest request = m_findRequest;
    request.forward = forward;
    FindAndSelect(request);
}

void CTarnbyDlg::FindAndSelect(const FindRequest& request) {
    std::size_t start = 0;
    std::size_t end = 0;
    GetEditSelection(IDC_EDIT_RESULT, start, end);
    const std::optional<TextMatch> match =
        FindInText(GetDlgItemText(IDC_EDIT_RESULT), request.text, start, end, request.forward,
                   request.matchCase);
    if (!match) {
        MessageBox(L"Cannot find \"" + request.text + L"\"");
        return;
    }
    SetEditSelection(IDC_EDIT_RESULT, match->start, match->end);
}
