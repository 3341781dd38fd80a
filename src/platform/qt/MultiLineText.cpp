#include "platform/qt/MultiLineText.h"

#include <algorithm>
#include <cstdint>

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
    // The room goes back too: a cleared box holds nothing of the transcript.
    std::vector<std::u16string>().swap(m_blocks);
    std::vector<std::size_t>().swap(m_lineStarts);
    std::vector<std::size_t>().swap(m_pairs);
    m_size = 0;
    m_units = 0;
    m_shownUnits = 0;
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
            m_pairs.push_back(m_units + units.size());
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
    char16_t previous = m_units == 0 ? u'\0' : UnitAt(m_units - 1);
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] == u'\n') {
            if (previous == u'\r') {
                m_lineStarts.push_back(m_units + i + 1);
                ++m_shownUnits;
            }
        } else if (units[i] != u'\r') {
            ++m_shownUnits;
        }
        previous = units[i];
    }
    m_units += units.size();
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
    return m_units != 0 && UnitAt(m_units - 1) == u'\r';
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
    // Only the pairs made from one wide character become one again; halves
    // given on their own come back as they went in.
    auto pair = m_pairs.begin();
    for (std::size_t unit = 0; unit < m_units; ++unit) {
        const char16_t c = UnitAt(unit);
        if (pair != m_pairs.end() && *pair == unit) {
            const char16_t low = UnitAt(unit + 1);
            whole.push_back(
                static_cast<wchar_t>(0x10000 + ((c - 0xD800u) << 10) + (low - 0xDC00u)));
            ++unit;
            ++pair;
            continue;
        }
        whole.push_back(static_cast<wchar_t>(c));
    }
    return whole;
}

std::u16string KeptText::Slice(std::size_t from, std::size_t to) const {
    std::u16string slice;
    to = std::min(to, m_units);
    if (from >= to) return slice;
    slice.reserve(to - from);
    while (from < to) {
        const std::u16string& block = m_blocks[from / kBlockChars];
        const std::size_t at = from % kBlockChars;
        const std::size_t taken = std::min(to - from, block.size() - at);
        slice.append(block, at, taken);
        from += taken;
    }
    return slice;
}

std::size_t KeptText::LineOf(std::size_t unit) const {
    return static_cast<std::size_t>(
        std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), unit) - m_lineStarts.begin());
}

std::u16string KeptText::Shown(std::size_t from, std::size_t to) const {
    std::u16string shown;
    to = std::min(to, m_units);
    if (from >= to) return shown;
    shown.reserve(to - from);
    char16_t previous = from == 0 ? u'\0' : UnitAt(from - 1);
    for (std::size_t unit = from; unit < to; ++unit) {
        const char16_t c = UnitAt(unit);
        if (c == u'\n') {
            if (previous == u'\r') shown.push_back(u'\n');
        } else if (c != u'\r') {
            shown.push_back(c);
        }
        previous = c;
    }
    return shown;
}

std::u16string KeptText::ShownLine(std::size_t line) const {
    return Shown(LineStart(line), LineEnd(line));
}

std::size_t KeptText::ColumnOf(std::size_t line, std::size_t unit) const {
    const std::size_t end = std::min(unit, LineEnd(line));
    std::size_t column = 0;
    for (std::size_t at = LineStart(line); at < end; ++at) {
        const char16_t c = UnitAt(at);
        if (c != u'\r' && c != u'\n') ++column;
    }
    return column;
}

std::size_t KeptText::UnitAtColumn(std::size_t line, std::size_t column) const {
    const std::size_t end = LineEnd(line);
    std::size_t at = LineStart(line);
    for (std::size_t shown = 0; at < end && shown < column; ++at) {
        const char16_t c = UnitAt(at);
        if (c != u'\r' && c != u'\n') ++shown;
    }
    return at;
}

std::size_t KeptText::ShownOffset(std::size_t unit) const {
    unit = std::min(unit, m_units);
    std::size_t shown = 0;
    char16_t previous = u'\0';
    for (std::size_t at = 0; at < unit; ++at) {
        const char16_t c = UnitAt(at);
        if (c == u'\n' ? previous == u'\r' : c != u'\r') ++shown;
        previous = c;
    }
    return shown;
}

std::size_t KeptText::UnitAtShownOffset(std::size_t shown) const {
    std::size_t at = 0;
    char16_t previous = u'\0';
    for (std::size_t counted = 0; at < m_units && counted < shown; ++at) {
        const char16_t c = UnitAt(at);
        if (c == u'\n' ? previous == u'\r' : c != u'\r') ++counted;
        previous = c;
    }
    return at;
}

bool KeptText::IsPairStart(std::size_t unit) const {
    return std::binary_search(m_pairs.begin(), m_pairs.end(), unit);
}

std::size_t KeptText::WideOffset(std::size_t unit) const {
    unit = std::min(unit, m_units);
    const auto before = std::lower_bound(m_pairs.begin(), m_pairs.end(), unit) - m_pairs.begin();
    return unit - static_cast<std::size_t>(before);
}

std::size_t KeptText::UnitOffset(std::size_t wide) const {
    wide = std::min(wide, m_size);
    // Pair k stands at wide offset m_pairs[k] - k; those before `wide` each
    // add one unit.
    std::size_t low = 0;
    std::size_t high = m_pairs.size();
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (m_pairs[middle] - middle < wide) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return wide + low;
}

std::size_t KeptText::Boundary(std::size_t unit) const {
    unit = std::min(unit, m_units);
    if (unit == 0 || unit == m_units) return unit;
    if (UnitAt(unit - 1) == u'\r' && UnitAt(unit) == u'\n') return unit - 1;
    if (IsPairStart(unit - 1)) return unit - 1;
    return unit;
}
