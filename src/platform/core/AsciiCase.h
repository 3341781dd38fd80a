// Comparisons that ignore the case of ASCII letters and nothing else: URL
// schemes, host names and header names are ASCII whatever the locale, so
// neither the locale nor the bytes of other characters play any part. The
// one home of these tests, so that no two copies can disagree.
#pragma once

#include <cstddef>
#include <string_view>

namespace ascii_case_detail {

template <typename Char>
constexpr Char Lower(Char c) {
    return (c >= Char('A') && c <= Char('Z')) ? static_cast<Char>(c - Char('A') + Char('a')) : c;
}

template <typename Char>
constexpr bool Equal(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace ascii_case_detail

// One character: only A to Z change. A plain function, so that it can be
// handed to an algorithm.
constexpr char ToAsciiLower(char c) {
    return ascii_case_detail::Lower(c);
}

// Equal when the bytes agree, ASCII letters compared without case. Other
// bytes must match exactly.
constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return ascii_case_detail::Equal(a, b);
}

// True when text begins with prefix, ASCII letters compared without case.
constexpr bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           ascii_case_detail::Equal(text.substr(0, prefix.size()), prefix);
}
// The same for the dialog's wide text.
constexpr bool StartsWithIgnoringAsciiCase(std::wstring_view text, std::wstring_view prefix) {
    return text.size() >= prefix.size() &&
           ascii_case_detail::Equal(text.substr(0, prefix.size()), prefix);
}

// True when text ends with suffix, ASCII letters compared without case.
constexpr bool EndsWithIgnoringAsciiCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           ascii_case_detail::Equal(text.substr(text.size() - suffix.size()), suffix);
}
