// Finding a text in the transcript: where the next or the previous match
// lies, going round the end, by the rules of the Find dialogs of the
// desktops (case matters only when asked).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

struct TextMatch {
    std::size_t start;
    std::size_t end;
};

// The match of needle in text from the selection [selStart, selEnd): going
// forward, the first that starts after selStart (at it, for a bare caret);
// going back, the last that starts before selStart. Either goes round the
// end of the text once, so the selected match is found again only when it
// is the only one. nullopt for an empty needle or no match at all.
std::optional<TextMatch> FindInText(std::wstring_view text, std::wstring_view needle,
                                    std::size_t selStart, std::size_t selEnd, bool forward,
                                    bool matchCase);
