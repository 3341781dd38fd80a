#include "platform/qt/MultiLineText.h"

#include <algorithm>
#include <cstdint>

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

void KeptText::Assign(std::wstring_view text) {
    m_blocks.clear();
    m_size = 0;
    Append(text);
}

void KeptText::Append(std::wstring_view text) {
    m_size += text.size();
    if constexpr (sizeof(wchar_t) == sizeof(char16_t)) {
        AppendUnits(
            std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
        return;
    }
    // A character past the first plane takes two units; converted a few
    // thousand characters at a time, so a large append needs no second copy
    // of its whole text.
    std::u16string units;
    units.reserve(std::min<std::size_t>(text.size(), 4096) + 1);
    for (const wchar_t c : text) {
        const auto code = static_cast<std::uint32_t>(c);
        if (code > 0xFFFF && code <= 0x10FFFF) {
            const std::uint32_t rest = code - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (rest >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (rest & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(code > 0xFFFF ? 0xFFFD : code));
        }
        if (units.size() >= 4096) {
            AppendUnits(units);
            units.clear();
        }
    }
    AppendUnits(units);
}

void KeptText::AppendUnits(std::u16string_view units) {
    while (!units.empty()) {
        if (m_blocks.empty() || m_blocks.back().size() == kBlockChars) {
            m_blocks.emplace_back();
            m_blocks.back().reserve(kBlockChars);
        }
        std::u16string& block = m_blocks.back();
        const std::size_t taken = std::min(units.size(), kBlockChars - block.size());
        block.append(units.substr(0, taken));
        units.remove_prefix(taken);
    }
}

bool KeptText::EndsWithCarriageReturn() const {
    return m_size != 0 && m_blocks.back().back() == u'\r';
}

std::wstring KeptText::Whole() const {
    std::wstring whole;
    whole.reserve(m_size);
    if constexpr (sizeof(wchar_t) == sizeof(char16_t)) {
        for (const std::u16string& block : m_blocks) {
            whole.append(reinterpret_cast<const wchar_t*>(block.data()), block.size());
        }
        return whole;
    }
    // A pair may stand across two blocks: its high half waits for the next.
    // A half without its partner comes back as it went in.
    char16_t high = 0;
    for (const std::u16string& block : m_blocks) {
        for (const char16_t unit : block) {
            const bool isLow = unit >= 0xDC00 && unit < 0xE000;
            if (high != 0 && isLow) {
                whole.push_back(
                    static_cast<wchar_t>(0x10000 + ((high - 0xD800u) << 10) + (unit - 0xDC00u)));
                high = 0;
                continue;
            }
            if (high != 0) whole.push_back(static_cast<wchar_t>(high));
            high = 0;
            if (unit >= 0xD800 && unit < 0xDC00) {
                high = unit;
            } else {
                whole.push_back(static_cast<wchar_t>(unit));
            }
        }
    }
    if (high != 0) whole.push_back(static_cast<wchar_t>(high));
    return whole;
}
