// The output box: appending lines, and the Clear and Copy buttons.
#include <cstdarg>
#include <string>
#include <vector>

#include "platform/core/CodePage.h"
#include "platform/core/FormatText.h"
#include "platform/dialog/Clipboard.h"
#include "res/resource.h"
#include "ui/LookupSession.h"
#include "ui/TarnbyDlg.h"

void CTarnbyDlg::AppendOutput(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = FormatTextV(format, args);
    va_end(args);
    // Behind whatever a lookup has queued, as if its lines had come one by
    // one.
    RunOnWindowThread([&] {
        FlushOutput();
        AppendNarrowLine(line);
    });
}

bool CTarnbyDlg::AppendNarrowLine(std::string_view line) {
    // Added at the end as it stands: the cost of a line does not grow with
    // the transcript before it.
    std::wstring text = NarrowToWide(line);
    text += L"\r\n";
    return AppendText(IDC_EDIT_RESULT, text);
}

void CTarnbyDlg::AppendQueuedLines(LookupSession& session) {
    std::string bytes;
    std::vector<std::size_t> ends;
    if (!session.TakeLines(bytes, ends)) return;
    // Line by line through the code page, as each line would have come on
    // its own; the box then takes them all at once and scrolls once.
    std::wstring text;
    text.reserve(bytes.size() + 2 * ends.size());
    std::size_t start = 0;
    for (const std::size_t end : ends) {
        text += NarrowToWide(std::string_view(bytes).substr(start, end - start));
        text += L"\r\n";
        start = end;
    }
    AppendText(IDC_EDIT_RESULT, text);
}

void CTarnbyDlg::FlushOutput() {
    if (m_pLookup) m_pLookup->ShowQueuedLines();
}

void CTarnbyDlg::OnBnClickedClear() {
    FlushOutput();
    // The kept answers go first: emptying the box hands freed memory back to
    // the system, theirs included.
    m_rdapAnswers.clear();
    m_rdapAnswers.shrink_to_fit();
    SetDlgItemText(IDC_EDIT_RESULT, L"");
}

void CTarnbyDlg::OnBnClickedCopy() {
    // The box holds only what came in through the code page, so this loses
    // nothing; the line breaks go as they stand.
    FlushOutput();
    SetClipboardText(*this, WideToNarrow(GetDlgItemText(IDC_EDIT_RESULT)));
}
