#include "whois/VisibleText.h"

namespace {

// U+2028..U+202E are E2 80 A8..AE; U+2066..U+2069 are E2 81 A6..A9.
bool IsHiddenControlAt(std::string_view text, std::size_t i) {
    if (i + 2 >= text.size() || static_cast<unsigned char>(text[i]) != 0xE2u) {
        return false;
    }
    const auto second = static_cast<unsigned char>(text[i + 1]);
    const auto third = static_cast<unsigned char>(text[i + 2]);
    return (second == 0x80u && third >= 0xA8u && third <= 0xAEu) ||
           (second == 0x81u && third >= 0xA6u && third <= 0xA9u);
}

}  // namespace

bool HasHiddenControls(std::string_view utf8) {
    for (std::size_t at = utf8.find('\xE2'); at != std::string_view::npos;
         at = utf8.find('\xE2', at + 1)) {
        if (IsHiddenControlAt(utf8, at)) {
            return true;
        }
    }
    return false;
}

std::string MarkHiddenControls(std::string_view utf8) {
    if (!HasHiddenControls(utf8)) {
        return std::string(utf8);
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string marked;
    marked.reserve(utf8.size() + 16);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (!IsHiddenControlAt(utf8, i)) {
            marked += utf8[i];
            continue;
        }
        const auto second = static_cast<unsigned char>(utf8[i + 1]);
        const auto third = static_cast<unsigned char>(utf8[i + 2]);
        const unsigned point = 0x2000u | ((second & 0x3Fu) << 6) | (third & 0x3Fu);
        marked += "[U+";
        for (int shift = 12; shift >= 0; shift -= 4) {
            marked += kHex[(point >> static_cast<unsigned>(shift)) & 0xFu];
        }
        marked += ']';
        i += 2;
    }
    return marked;
}
