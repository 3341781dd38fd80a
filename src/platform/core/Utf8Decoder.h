// A UTF-8 decoder with the program's replacement rules, for systems whose own
// decoder treats bad input differently from version to version, and the one
// validity check of every system.
#pragma once

#include <cstdint>
#include <string_view>

// Calls emit(codePoint) for every character of utf8, in order. A byte that
// starts no valid character gives one U+FFFD and decoding goes on at the
// next byte (so an overlong form or an encoded surrogate gives one per byte);
// a sequence cut off at the end gives one; a well-formed sequence past
// U+10FFFF (four to six bytes) gives one for the whole sequence. Returns true
// when nothing was replaced.
template <typename Emit>
bool DecodeUtf8(std::string_view utf8, Emit emit) {
    constexpr char32_t kReplacement = 0xFFFD;
    bool replaced = false;
    const auto replace = [&] {
        emit(kReplacement);
        replaced = true;
    };
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 0;
        char32_t value = 0;
        char32_t smallest = 0;
        if (lead < 0x80) {
            emit(static_cast<char32_t>(lead));
            ++i;
            continue;
        }
        if (lead >= 0xC0 && lead <= 0xDF) {
            length = 2, value = lead & 0x1Fu, smallest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, value = lead & 0x0Fu, smallest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF7) {
            length = 4, value = lead & 0x07u, smallest = 0x10000;
        } else if (lead >= 0xF8 && lead <= 0xFB) {
            length = 5, value = lead & 0x03u, smallest = 0x200000;
        } else if (lead >= 0xFC && lead <= 0xFD) {
            length = 6, value = lead & 0x01u, smallest = 0x4000000;
        }
        std::size_t taken = 1;
        while (length != 0 && taken < length && i + taken < utf8.size() &&
               (static_cast<unsigned char>(utf8[i + taken]) & 0xC0u) == 0x80u) {
            value = (value << 6) | (static_cast<unsigned char>(utf8[i + taken]) & 0x3Fu);
            ++taken;
        }
        if (length != 0 && taken < length && i + taken == utf8.size()) {
            replace();  // cut off at the end: one for the rest
            break;
        }
        if (length == 0 || taken < length || value < smallest ||
            (value >= 0xD800 && value <= 0xDFFF)) {
            replace();
            ++i;
            continue;
        }
        if (value > 0x10FFFF) {
            replace();
        } else {
            emit(value);
        }
        i += length;
    }
    return !replaced;
}
