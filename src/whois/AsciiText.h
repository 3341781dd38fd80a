// Comparisons of host names, which are ASCII whatever the locale.
#pragma once

#include <cstddef>
#include <string_view>

constexpr char ToAsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Equal when the bytes agree, ASCII letters compared without case. Other
// bytes must match exactly, so the locale plays no part.
constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ToAsciiLower(a[i]) != ToAsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}
