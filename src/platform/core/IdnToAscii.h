// Internationalized domain names: the ASCII form (A-labels, "xn--...") that
// servers expect on the wire, made from the name as the user typed it.
#pragma once

#include <string>
#include <string_view>

enum class IdnOutcome {
    Converted,  // `ascii` holds the name's ASCII form
    Rejected,   // the name has no ASCII form; `reason` says why
};

struct IdnConversion {
    IdnOutcome outcome = IdnOutcome::Rejected;
    std::string ascii;
    std::string reason;
};

// True when the text holds a character outside ASCII.
inline bool HasNonAsciiCharacter(std::wstring_view text) {
    for (const wchar_t c : text) {
        if (static_cast<unsigned long>(c) > 0x7F) {
            return true;
        }
    }
    return false;
}

// The ASCII form of a domain name by IDNA2008 with the UTS #46
// non-transitional mapping (so case is folded and "ß" stays "ß"), the same on
// every system. What a host name cannot hold ("_", blanks, "/", empty labels)
// is refused, never dropped: the reason names it in words a user knows, and
// in ASCII, so any code page can show it. Takes the wide text of the form,
// never the narrow one, whose code page may already have lost the name's
// letters.
IdnConversion DomainToAscii(std::wstring_view name);
