#include "platform/qt/MultiLineText.h"

std::wstring ShownText(std::wstring_view piece, bool afterCarriageReturn) {
    std::wstring shown;
    shown.reserve(piece.size());
    bool pendingReturn = afterCarriageReturn;
    for (wchar_t c : piece) {
        if (c == L'\n') {
            if (pendingReturn) shown.push_back(L'\n');
            pendingReturn = false;
        } else if (c == L'\r') {
            pendingReturn = true;
        } else {
            shown.push_back(c);
            pendingReturn = false;
        }
    }
    return shown;
}
