#include "whois/VisibleText.h"

#include <algorithm>
#include <array>

namespace {

constexpr char32_t kZeroWidthNonJoiner = 0x200C;
constexpr char32_t kZeroWidthJoiner = 0x200D;

// One character of the text: its code point and length in bytes. A byte that
// starts no well-formed sequence is a character of its own with point 0.
struct Character {
    char32_t point = 0;
    std::size_t length = 1;
};

Character CharacterAt(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80u) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t point = 0;
    unsigned char low = 0x80u;
    unsigned char high = 0xBFu;  // the range of the second byte
    if (lead >= 0xC2u && lead <= 0xDFu) {
        length = 2, point = lead & 0x1Fu;
    } else if (lead >= 0xE0u && lead <= 0xEFu) {
        length = 3, point = lead & 0x0Fu;
        low = lead == 0xE0u ? 0xA0u : 0x80u;
        high = lead == 0xEDu ? 0x9Fu : 0xBFu;
    } else if (lead >= 0xF0u && lead <= 0xF4u) {
        length = 4, point = lead & 0x07u;
        low = lead == 0xF0u ? 0x90u : 0x80u;
        high = lead == 0xF4u ? 0x8Fu : 0xBFu;
    } else {
        return {};
    }
    if (text.size() - i < length) {
        return {};
    }
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if (next < (k == 1 ? low : 0x80u) || next > (k == 1 ? high : 0xBFu)) {
            return {};
        }
        point = (point << 6) | (next & 0x3Fu);
    }
    return {point, length};
}

// The viramas (canonical combining class 9) of the Brahmic scripts in the
// Basic Multilingual Plane: a joiner after one picks a conjunct's form.
constexpr std::array<char32_t, 35> kViramas{
    0x094D, 0x09CD, 0x0A4D, 0x0ACD, 0x0B4D, 0x0BCD, 0x0C4D, 0x0CCD, 0x0D3B, 0x0D3C, 0x0D4D, 0x0DCA,
    0x0E3A, 0x0EBA, 0x0F84, 0x1039, 0x103A, 0x1714, 0x1715, 0x1734, 0x17D2, 0x1A60, 0x1B44, 0x1BAA,
    0x1BAB, 0x1BF2, 0x1BF3, 0x2D7F, 0xA806, 0xA82C, 0xA8C4, 0xA953, 0xA9C0, 0xAAF6, 0xABED,
};

// Arabic, Syriac, Thaana, N'Ko and the Arabic supplements and extensions:
// the scripts whose letters join, where a non-joiner keeps two apart (as
// Persian spells many words).
bool IsJoiningScript(char32_t point) {
    return point != 0x061C &&
           ((point >= 0x0620 && point <= 0x07FF) || (point >= 0x0860 && point <= 0x08FF) ||
            (point >= 0xFB50 && point <= 0xFDFF) || (point >= 0xFE70 && point <= 0xFEFC));
}

void AppendMark(std::string& out, char32_t point) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "[U+";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHex[(point >> static_cast<unsigned>(shift)) & 0xFu];
    }
    out += ']';
}

// Calls mark(offset, character) for each character of the UTF-8 text that
// is to show as a mark, in order; stops when mark returns false.
template <typename Mark>
void EachHidden(std::string_view utf8, Mark mark) {
    char32_t before = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const Character here = CharacterAt(utf8, i);
        const std::size_t next = i + here.length;
        if (IsHiddenCharacter(here.point)) {
            const char32_t after = next < utf8.size() ? CharacterAt(utf8, next).point : 0;
            const bool joiner = here.point == kZeroWidthNonJoiner || here.point == kZeroWidthJoiner;
            if ((!joiner || !IsJoinerInWord(before, here.point, after)) && !mark(i, here)) {
                return;
            }
        }
        before = here.point;
        i = next;
    }
}

// The part of a whois line before the carriage returns that end it.
std::string_view BeforeLineBreak(std::string_view line) {
    const std::size_t last = line.find_last_not_of('\r');
    return line.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

bool IsTerminalControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20u && c != '\t';
}

bool IsHiddenLatin1Byte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 0x80u && byte <= 0x9Fu) || byte == 0xADu;
}

// Appends text, each byte that `marks` picks written as its mark.
void AppendMarkingBytes(std::string& out, std::string_view text, bool (*marks)(char)) {
    for (const char c : text) {
        if (marks(c)) {
            AppendMark(out, static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
}

}  // namespace

bool IsHiddenCharacter(char32_t point) {
    return (point >= 0x0080 && point <= 0x009F) || point == 0x00AD || point == 0x061C ||
           (point >= 0x200B && point <= 0x200F) || (point >= 0x2028 && point <= 0x202E) ||
           point == 0x2060 || (point >= 0x2066 && point <= 0x2069) || point == 0xFEFF;
}

bool IsJoinerInWord(char32_t before, char32_t joiner, char32_t after) {
    if (std::find(kViramas.begin(), kViramas.end(), before) != kViramas.end()) {
        return joiner == kZeroWidthNonJoiner || joiner == kZeroWidthJoiner;
    }
    return joiner == kZeroWidthNonJoiner && IsJoiningScript(before) && IsJoiningScript(after);
}

bool HasHiddenControls(std::string_view utf8) {
    bool found = false;
    EachHidden(utf8, [&](std::size_t, Character) {
        found = true;
        return false;
    });
    return found;
}

std::string MarkHiddenControls(std::string_view utf8) {
    std::string marked;
    std::size_t copied = 0;
    EachHidden(utf8, [&](std::size_t at, Character hidden) {
        if (copied == 0 && marked.empty()) {
            marked.reserve(utf8.size() + 16);
        }
        marked.append(utf8.substr(copied, at - copied));
        AppendMark(marked, hidden.point);
        copied = at + hidden.length;
        return true;
    });
    if (copied == 0) {
        return std::string(utf8);
    }
    marked.append(utf8.substr(copied));
    return marked;
}

bool HasHiddenLatin1(std::string_view latin1) {
    return std::any_of(latin1.begin(), latin1.end(), IsHiddenLatin1Byte);
}

std::string MarkHiddenLatin1(std::string_view latin1) {
    std::string marked;
    marked.reserve(latin1.size() + 16);
    AppendMarkingBytes(marked, latin1, IsHiddenLatin1Byte);
    return marked;
}

bool HasTerminalControls(std::string_view line) {
    const std::string_view text = BeforeLineBreak(line);
    return std::any_of(text.begin(), text.end(), IsTerminalControl);
}

std::string MarkTerminalControls(std::string_view line) {
    const std::string_view text = BeforeLineBreak(line);
    std::string marked;
    marked.reserve(line.size() + 16);
    AppendMarkingBytes(marked, text, IsTerminalControl);
    marked.append(line.substr(text.size()));
    return marked;
}
