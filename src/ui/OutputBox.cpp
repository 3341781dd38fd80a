// The output box: appending lines, and the Clear and Copy buttons.
#include <cstdarg>
#include <string>

#include "platform/core/CodePage.h"
#include "platform/core/FormatText.h"
#include "platform/dialog/Clipboard.h"
#include "res/resource.h"
#include "ui/TarnbyDlg.h"

void CTarnbyDlg::AppendOutput(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = FormatTextV(format, args);
    va_end(args);
    AppendNarrowLine(line);
}

bool CTarnbyDlg::AppendNarrowLine(std::string_view line) {
    // Added at the end as it stands: the cost of a line does not grow with
    // the transcript before it.
    std::wstring text = NarrowToWide(line);
    text += L"\r\n";
    return AppendText(IDC_EDIT_RESULT, text);
}

void CTarnbyDlg::OnBnClickedClear() {
    SetDlgItemText(IDC_EDIT_RESULT, L"");
    m_rdapAnswers.clear();
}

void CTarnbyDlg::OnBnClickedCopy() {
    // The box holds only what came in through the code page, so this loses
    // nothing; the line breaks go as they stand.
    SetClipboardText(*this, WideToNarrow(GetDlgItemText(IDC_EDIT_RESULT)));
}
