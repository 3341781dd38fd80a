// DomainToAscii with libidn2 on every system: the Linux build links the
// system's library, the Windows build one made from the same Debian source
// (cmake/Libidn2.cmake), so a typed name gives the same A-label on both.
//
// libidn2 does not apply the host-name rules as a user needs them: with its
// rules flag it drops what they forbid ("a_b.de" becomes "ab.de", another
// domain), without it it lets "_", "/" and blanks through. So it runs without
// the flag, and the rules are checked here, on the typed name before and on
// the ASCII form after, refusing with the character named.
#include "platform/core/IdnToAscii.h"

#include <idn2.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using CodePoints = std::vector<std::uint32_t>;

constexpr std::size_t kMaxNameBytes = 253;

// Code points of the wide text: UTF-16 where wchar_t has 16 bits (Windows),
// UTF-32 elsewhere. Nothing when a surrogate is unpaired or a value is past
// U+10FFFF.
std::optional<CodePoints> ToCodePoints(std::wstring_view text) {
    CodePoints out;
    out.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t unit = static_cast<std::uint32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            unit &= 0xFFFFu;
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size()) {
                const auto low = static_cast<std::uint32_t>(text[i + 1]) & 0xFFFFu;
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
        }
        if ((unit >= 0xD800 && unit <= 0xDFFF) || unit > 0x10FFFF) {
            return std::nullopt;
        }
        out.push_back(unit);
    }
    return out;
}

// The ASCII character a fullwidth form or a space of another script stands
// for (the name's mapping turns them into it); other characters as they are.
std::uint32_t AsciiLookAlike(std::uint32_t c) {
    if (c >= 0xFF01 && c <= 0xFF5E) {
        return c - 0xFEE0;
    }
    const bool space = c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
                       c == 0x205F || c == 0x3000;
    if (space) {
        return ' ';
    }
    // Ideographic and halfwidth full stops end a label as "." does.
    if (c == 0x3002 || c == 0xFF61) {
        return '.';
    }
    return c;
}

bool IsLetterDigitOrHyphen(std::uint32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// Why a host name cannot hold this ASCII character.
std::string AsciiProblem(std::uint32_t c) {
    if (c == ' ' || c == '\t') {
        return "a domain name has no blanks";
    }
    if (c < 0x20 || c == 0x7F) {
        return "a domain name has no control characters";
    }
    if (c == '_') {
        return "a domain name has no underscores";
    }
    if (c == '/') {
        return "a domain name has no slashes";
    }
    return std::string("a domain name has no \"") + static_cast<char>(c) + "\"";
}

// The host-name rules on a name: letters, digits and hyphens in labels that
// are not empty, where only the root's empty label may end the name.
// Characters outside ASCII are left to the converter.
std::string HostNameProblem(const CodePoints& name) {
    if (name.empty()) {
        return "the name is empty";
    }
    std::size_t labelLength = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const std::uint32_t c = AsciiLookAlike(name[i]);
        if (c == '.') {
            if (labelLength == 0) {
                return i == 0 ? "a domain name does not begin with a dot"
                              : "a domain name has no two dots in a row";
            }
            labelLength = 0;
            continue;
        }
        if (c < 0x80 && !IsLetterDigitOrHyphen(c)) {
            return AsciiProblem(c);
        }
        ++labelLength;
    }
    return {};
}

std::string CodePointName(std::uint32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// libidn2 with the non-transitional mapping (case folded, "ß" and the final
// sigma kept). The code is libidn2's; `ascii` is set on success.
int Convert(const CodePoints& name, std::string& ascii) {
    CodePoints terminated = name;
    terminated.push_back(0);
    char* output = nullptr;
    const int code = idn2_to_ascii_4z(terminated.data(), &output, IDN2_NONTRANSITIONAL);
    if (code == IDN2_OK && output != nullptr) {
        ascii = output;
    }
    idn2_free(output);
    return code;
}

// The first character outside ASCII that is refused on its own, or that maps
// to ASCII a host name cannot hold (as "⑴" to "(1)"): libidn2 says what went
// wrong, never where.
std::optional<std::uint32_t> FirstRefused(const CodePoints& name, int wantedCode) {
    for (const std::uint32_t c : name) {
        if (c < 0x80) {
            continue;
        }
        std::string alone;
        const int code = Convert(CodePoints{c}, alone);
        if (code == wantedCode && code != IDN2_OK) {
            return c;
        }
        for (const char a : alone) {
            if (a != '.' && !IsLetterDigitOrHyphen(static_cast<unsigned char>(a))) {
                return c;
            }
        }
    }
    return std::nullopt;
}

std::string CannotHold(std::optional<std::uint32_t> culprit) {
    if (!culprit) {
        return "the name holds a character a domain name cannot hold";
    }
    return "a domain name cannot hold the character " + CodePointName(*culprit);
}

// The converter's refusal in words a user knows.
std::string Reason(int code, const CodePoints& name) {
    switch (code) {
        case IDN2_DISALLOWED:
        case IDN2_UNASSIGNED:
        // A mapped character that breaks the A-label (as "⑴" does).
        case IDN2_ALABEL_ROUNDTRIP_FAILED:
            return CannotHold(FirstRefused(name, code));
        case IDN2_CONTEXTJ:
            return "a zero-width joiner or non-joiner stands where its script does not join "
                   "letters";
        case IDN2_CONTEXTO:
            return "a sign that belongs to one script (such as a middle dot between two l) "
                   "stands outside it";
        case IDN2_BIDI:
            return "a label mixes right-to-left and left-to-right letters in a way domain "
                   "names do not allow";
        case IDN2_LEADING_COMBINING:
            return "a label begins with a combining mark (an accent with no letter before it)";
        case IDN2_HYPHEN_STARTEND:
            return "a label begins or ends with a hyphen";
        case IDN2_2HYPHEN:
            return "a label has hyphens in its third and fourth places, which only an ASCII "
                   "form beginning with \"xn--\" may have";
        case IDN2_PUNYCODE_BAD_INPUT:
        case IDN2_INVALID_ALABEL:
            return "a label beginning with \"xn--\" is not a valid ASCII form";
        case IDN2_TOO_BIG_LABEL:
        case IDN2_PUNYCODE_BIG_OUTPUT:
            return "a label would be longer than 63 bytes";
        case IDN2_TOO_BIG_DOMAIN:
            return "the name would be longer than 253 bytes";
        case IDN2_ENCODING_ERROR:
        case IDN2_NOT_NFC:
            return "the name holds characters that are not valid Unicode";
        default:
            return std::string("the name is not a valid domain name (") + idn2_strerror(code) + ")";
    }
}

IdnConversion Refused(std::string reason) {
    IdnConversion result;
    result.outcome = IdnOutcome::Rejected;
    result.reason = std::move(reason);
    return result;
}

}  // namespace

IdnConversion DomainToAscii(std::wstring_view name) {
    const std::optional<CodePoints> codePoints = ToCodePoints(name);
    if (!codePoints) {
        return Refused("the name holds characters that are not valid Unicode");
    }
    if (std::string problem = HostNameProblem(*codePoints); !problem.empty()) {
        return Refused(std::move(problem));
    }
    std::string ascii;
    const int code = Convert(*codePoints, ascii);
    if (code != IDN2_OK) {
        return Refused(Reason(code, *codePoints));
    }
    // Characters the mapping turns into ASCII a host name cannot hold, or
    // into nothing (an empty label).
    CodePoints asciiCodes;
    for (const char c : ascii) {
        asciiCodes.push_back(static_cast<unsigned char>(c));
    }
    if (std::string problem = HostNameProblem(asciiCodes); !problem.empty()) {
        const std::optional<std::uint32_t> culprit = FirstRefused(*codePoints, IDN2_OK);
        return Refused(culprit ? CannotHold(culprit) : std::move(problem));
    }
    if (ascii.size() > kMaxNameBytes + (ascii.ends_with('.') ? 1u : 0u)) {
        return Refused("the name would be longer than 253 bytes");
    }
    IdnConversion result;
    result.outcome = IdnOutcome::Converted;
    result.ascii = std::move(ascii);
    return result;
}
