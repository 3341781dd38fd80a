/*
 * Cuts white space off the end in place, then copies out the rest.
 */
#include "ui/TrimText.h"

#include <cwctype>

namespace {

bool IsWhiteSpace(wchar_t c) {
    return std::iswspace(static_cast<std::wint_t>(c)) != 0;
}

}  // namespace

std::wstring TrimText(std::wstring text) {
    // Trailing white space first, then leading.
    while (!text.empty() && IsWhiteSpace(text.back())) text.pop_back();
    // Text of blanks alone is already empty here, so start stays 0.
    std::size_t start = 0;
    while (start < text.size() && IsWhiteSpace(text[start])) ++start;
    return text.substr(start);
}
