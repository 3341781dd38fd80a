// Internationalized domain names: the ASCII form (A-labels, "xn--...") that
// servers expect on the wire, made from the name as the user typed it.
#pragma once

#include <string>
#include <string_view>

enum class IdnOutcome {
    Converted,    // `ascii` holds the name's ASCII form
    Rejected,     // the name has no ASCII form; `reason` says why
    Unavailable,  // the system cannot convert names: send the name as typed
};

struct IdnConversion {
    IdnOutcome outcome = IdnOutcome::Unavailable;
    std::string ascii;
    std::string reason;
};

// True when the text holds a character outside ASCII.
bool HasNonAsciiCharacter(std::wstring_view text);

// The ASCII form of a domain name by IDNA2008 with the UTS #46
// non-transitional mapping (so case is folded and "ß" stays "ß"). Takes the
// wide text of the form, never the narrow one, whose code page may already
// have lost the name's letters.
IdnConversion DomainToAscii(std::wstring_view name);
