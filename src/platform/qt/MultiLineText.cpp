/*
 * Stores an edit's text unchanged in blocks and derives its shown form piece by piece.
 * EndsWithCarriageReturn supplies ShownText's flag, so ask it before appending the piece.
 */
#include "platform/qt/MultiLineText.h"

#include <algorithm>

std::wstring ShownText(std::wstring_view piece, bool afterCarriageReturn) {
    std::wstring shown;
    shown.reserve(piece.size());
    bool pendingReturn = afterCarriageReturn;
    for (wchar_t c : piece) {
        if (c == L'\n') {
            // The latest return stays pending through further ones: "a\r\r\n" shows as "a" and one
            // break.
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

void KeptText::Assign(std::wstring_view text) {
    m_blocks.clear();
    m_size = 0;
    Append(text);
}

void KeptText::Append(std::wstring_view text) {
    while (!text.empty()) {
        if (m_blocks.empty() || m_blocks.back().size() == kBlockChars) {
            m_blocks.emplace_back();
            m_blocks.back().reserve(kBlockChars);
        }
        std::wstring& block = m_blocks.back();
        // With 6 characters of room left, a text of 10 puts 6 here and 4 in a new block.
        const std::size_t taken = std::min(text.size(), kBlockChars - block.size());
        block.append(text.substr(0, taken));
        text.remove_prefix(taken);
        m_size += taken;
    }
}

bool KeptText::EndsWithCarriageReturn() const {
    // A nonzero size guarantees a last block with text, which back() needs.
    return m_size != 0 && m_blocks.back().back() == L'\r';
}

std::wstring KeptText::Whole() const {
    std::wstring whole;
    whole.reserve(m_size);
    for (const std::wstring& block : m_blocks) whole += block;
    return whole;
}
