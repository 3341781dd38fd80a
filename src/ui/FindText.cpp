#include "ui/FindText.h"

#include <algorithm>
#include <cstdint>

namespace {

// Lower case for the scripts transcripts hold, the same on every system and
// in every locale (the C library's towlower folds only ASCII in the "C"
// locale): ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic capitals.
wchar_t Folded(wchar_t c) {
    const auto u = static_cast<std::uint32_t>(c);
    std::uint32_t lower = u;
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7) ||
        (u >= 0x391 && u <= 0x3A9 && u != 0x3A2) || (u >= 0x410 && u <= 0x42F)) {
        lower = u + 0x20;
    } else if (u >= 0x400 && u <= 0x40F) {
        lower = u + 0x50;
    } else if ((u >= 0x100 && u <= 0x137) || (u >= 0x14A && u <= 0x177)) {
        lower = u | 1u;  // capitals even, small letters odd
    } else if ((u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E)) {
        lower = u + (u & 1u);  // capitals odd, small letters even
    } else if (u == 0x178) {
        lower = 0xFF;
    }
    return static_cast<wchar_t>(lower);
}

bool SameLetter(wchar_t a, wchar_t b, bool matchCase) {
    return a == b || (!matchCase && Folded(a) == Folded(b));
}

bool MatchesAt(std::wstring_view text, std::wstring_view needle, std::size_t at, bool matchCase) {
    if (at + needle.size() > text.size()) return false;
    for (std::size_t i = 0; i < needle.size(); ++i) {
        if (!SameLetter(text[at + i], needle[i], matchCase)) return false;
    }
    return true;
}

// The first match starting in [from, to).
std::optional<std::size_t> FirstIn(std::wstring_view text, std::wstring_view needle,
                                   std::size_t from, std::size_t to, bool matchCase) {
    for (std::size_t at = from; at < to; ++at) {
        if (MatchesAt(text, needle, at, matchCase)) return at;
    }
    return std::nullopt;
}

// The last match starting in [from, to).
std::optional<std::size_t> LastIn(std::wstring_view text, std::wstring_view needle,
                                  std::size_t from, std::size_t to, bool matchCase) {
    for (std::size_t at = to; at > from; --at) {
        if (MatchesAt(text, needle, at - 1, matchCase)) return at - 1;
    }
    return std::nullopt;
}

}  // namespace

std::optional<TextMatch> FindInText(std::wstring_view text, std::wstring_view needle,
                                    std::size_t selStart, std::size_t selEnd, bool forward,
                                    bool matchCase) {
    if (needle.empty() || needle.size() > text.size()) return std::nullopt;
    const std::size_t lastStart = text.size() - needle.size() + 1;
    selEnd = std::min(selEnd, text.size());
    selStart = std::min(selStart, selEnd);
    std::optional<std::size_t> at;
    if (forward) {
        // A bare caret finds a match that starts at it; a selection looks past itself.
        const std::size_t from = selStart == selEnd ? selStart : selStart + 1;
        at = FirstIn(text, needle, std::min(from, lastStart), lastStart, matchCase);
        if (!at) at = FirstIn(text, needle, 0, std::min(from, lastStart), matchCase);
    } else {
        at = LastIn(text, needle, 0, std::min(selStart, lastStart), matchCase);
        if (!at) at = LastIn(text, needle, std::min(selStart, lastStart), lastStart, matchCase);
    }
    if (!at) return std::nullopt;
    return TextMatch{*at, *at + needle.size()};
}
