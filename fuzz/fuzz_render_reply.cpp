// Fuzzes the rendering of a reply into lines of the output box. Each input is
// rendered under a UTF-8 locale and under the plain C locale, and the lines
// the sink receives are compared with what a reader of the reply expects:
// one line per line feed-ended piece plus the rest, each piece shown as UTF-8
// when it is valid UTF-8 and as ISO 8859-1 otherwise. The UTF-8 decoder here
// is written from the standard's table, independently of the code-page layer
// the engine uses.
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "whois/LookupJob.h"
#include "whois/RenderReply.h"
#include "whois/VisibleText.h"

namespace {

// The expected lines are worked out by code that is not under test: it gets
// no coverage counters, so that the fuzzer steers by the engine's branches
// alone and spends its time there rather than in the check.
#define TARNBY_NOT_FUZZED __attribute__((no_sanitize("coverage")))

// Hands each code point of well-formed UTF-8 (no overlong forms, no
// surrogates, nothing past U+10FFFF) to `each`; false at the first fault.
// Written as a walk, not a list, so that checking an input costs no memory.
template <typename Each>
TARNBY_NOT_FUZZED bool DecodeUtf8(std::string_view bytes, Each each) {
    std::size_t i = 0;
    const auto at = [&](std::size_t k) { return static_cast<std::uint8_t>(bytes[k]); };
    while (i < bytes.size()) {
        const std::uint8_t lead = at(i);
        std::size_t length = 0;
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;  // the range of the second byte
        std::uint32_t point = 0;
        if (lead < 0x80) {
            each(lead);
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0Fu;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07u;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (bytes.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const std::uint8_t next = at(i + k);
            const std::uint8_t from = k == 1 ? low : 0x80;
            const std::uint8_t to = k == 1 ? high : 0xBF;
            if (next < from || next > to) {
                return false;
            }
            point = (point << 6) | (next & 0x3Fu);
        }
        each(point);
        i += length;
    }
    return true;
}

TARNBY_NOT_FUZZED void AppendUtf8(std::string& out, std::uint32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

enum class Locale { Utf8, Ascii };

// Hands each code point of well-formed UTF-8 to `each` with the code points
// before and after it (0 at the ends); false at the first fault.
template <typename Each>
TARNBY_NOT_FUZZED bool DecodeWithNeighbours(std::string_view bytes, Each each) {
    std::uint32_t before = 0;
    std::uint32_t current = 0;
    bool pending = false;
    const bool valid = DecodeUtf8(bytes, [&](std::uint32_t next) {
        if (pending) {
            each(before, current, next);
            before = current;
        }
        current = next;
        pending = true;
    });
    if (valid && pending) {
        each(before, current, 0);
    }
    return valid;
}

// The characters the box shows as "[U+XXXX]" marks (FuzzCheck.h), in a UTF-8
// line, where a joiner may belong to a word, and in an ISO 8859-1 one.
TARNBY_NOT_FUZZED bool IsShownAsMark(std::uint32_t before, std::uint32_t point,
                                     std::uint32_t after) {
    return IsHiddenPoint(point) &&
           !(IsJoiner(point) &&
             IsJoinerInWord(static_cast<char32_t>(before), static_cast<char32_t>(point),
                            static_cast<char32_t>(after)));
}

TARNBY_NOT_FUZZED void AppendMark(std::string& out, std::uint32_t point) {
    static const char kHex[] = "0123456789ABCDEF";
    out += "[U+";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHex[(point >> shift) & 0xFu];
    }
    out += ']';
}

// The piece with the controls that could drive a terminal shown as marks:
// every byte below 0x20 but the tab, except the carriage returns that end
// the line, which stay as the server sent them. The marks are ASCII, so the
// piece reads as UTF-8 (or not) as before. Spelt out in `scratch` where
// anything changes.
TARNBY_NOT_FUZZED std::string_view WithControlsMarked(std::string_view piece,
                                                      std::string& scratch) {
    std::size_t end = piece.size();
    while (end > 0 && piece[end - 1] == '\r') {
        --end;
    }
    const auto isControl = [](char c) { return static_cast<std::uint8_t>(c) < 0x20 && c != '\t'; };
    bool any = false;
    for (std::size_t i = 0; i < end; ++i) {
        any = any || isControl(piece[i]);
    }
    if (!any) {
        return piece;
    }
    scratch.clear();
    for (std::size_t i = 0; i < end; ++i) {
        if (isControl(piece[i])) {
            AppendMark(scratch, static_cast<std::uint8_t>(piece[i]));
        } else {
            scratch += piece[i];
        }
    }
    scratch.append(piece.substr(end));
    return scratch;
}

// The line as the output box must show it in the locale's code page: the
// piece's characters, read as UTF-8 when it is valid UTF-8 and as ISO 8859-1
// otherwise. The C locale's code page is ASCII, with '?' for every
// character it lacks. A character that hides itself or reorders the line
// shows as its mark in both. Plain ASCII, and valid UTF-8 without such a
// character in a UTF-8 locale, show as their own bytes; any other line is
// spelt out in `scratch`.
TARNBY_NOT_FUZZED std::string_view Shown(std::string_view piece, Locale locale,
                                         std::string& scratch) {
    bool ascii = true;
    bool hidden = false;
    const bool utf8 = DecodeWithNeighbours(
        piece, [&](std::uint32_t before, std::uint32_t point, std::uint32_t after) {
            ascii = ascii && point < 0x80;
            hidden = hidden || IsShownAsMark(before, point, after);
        });
    if (utf8 && !hidden && (ascii || locale == Locale::Utf8)) {
        return piece;
    }
    scratch.clear();
    const auto show = [&](std::uint32_t point, bool mark) {
        if (mark) {
            AppendMark(scratch, point);
        } else if (locale == Locale::Utf8) {
            AppendUtf8(scratch, point);
        } else {
            scratch += point < 0x80 ? static_cast<char>(point) : '?';
        }
    };
    if (utf8) {
        DecodeWithNeighbours(piece,
                             [&](std::uint32_t before, std::uint32_t point, std::uint32_t after) {
                                 show(point, IsShownAsMark(before, point, after));
                             });
    } else {
        // Every byte is a character; the soft hyphen and the C1 controls
        // among them show as marks.
        for (const char c : piece) {
            const auto byte = static_cast<std::uint8_t>(c);
            show(byte, IsHiddenPoint(byte));
        }
    }
    return scratch;
}

TARNBY_NOT_FUZZED std::vector<std::string_view> Pieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t lineFeed = text.find('\n');
        pieces.push_back(text.substr(0, lineFeed));
        if (lineFeed == std::string_view::npos) {
            return pieces;
        }
        text.remove_prefix(lineFeed + 1);
    }
}

// Checks each line as it arrives against the piece of the reply it stands
// for; refuses every call after the first `accepted` ones.
class CheckingSink : public LookupSink {
  public:
    CheckingSink(const std::vector<std::string_view>& pieces, Locale locale, std::size_t accepted)
        : m_pieces(pieces), m_locale(locale), m_accepted(accepted) {}

    bool Append(std::string_view line) override {
        FuzzCheck(m_lines < m_pieces.size(),
                  "k line feeds before the first zero byte give "
                  "at most k + 1 lines");
        FuzzCheck(line.find('\n') == std::string_view::npos, "a line holds no line feed");
        FuzzCheck(line.find('\0') == std::string_view::npos, "a line holds no zero byte");
        FuzzCheck(
            line == Shown(WithControlsMarked(m_pieces[m_lines], m_marked), m_locale, m_scratch),
            m_locale == Locale::Utf8 ? "each line shows its piece's characters in UTF-8"
                                     : "each line shows its piece's characters in ASCII or '?'");
        ++m_lines;
        return m_lines <= m_accepted;
    }
    bool SetIdle() override {
        FuzzCheck(false, "rendering a reply never ends the lookup");
        return false;
    }
    bool ShowFinished() override {
        FuzzCheck(false, "rendering a reply never ends the lookup");
        return false;
    }
    bool IsCanceled() const override { return false; }

    std::size_t Lines() const { return m_lines; }

  private:
    const std::vector<std::string_view>& m_pieces;
    Locale m_locale;
    std::size_t m_accepted;
    std::size_t m_lines = 0;
    std::string m_marked;
    std::string m_scratch;
};

void CheckRendering(const char* text, const std::vector<std::string_view>& pieces, Locale locale) {
    CheckingSink sink(pieces, locale, static_cast<std::size_t>(-1));
    FuzzCheck(RenderReply(text, sink), "a window that takes every line gets the whole reply");
    FuzzCheck(sink.Lines() == pieces.size(),
              "k line feeds before the first zero byte give k + 1 lines");
}

// A window that stops taking lines part-way: one refused call, then none.
void CheckRefusal(const char* text, const std::vector<std::string_view>& pieces, Locale locale,
                  std::size_t accepted) {
    CheckingSink sink(pieces, locale, accepted);
    const std::size_t lineCount = pieces.size();
    const bool whole = RenderReply(text, sink);
    FuzzCheck(whole == (accepted >= lineCount), "the result says whether every line was taken");
    FuzzCheck(sink.Lines() == (accepted >= lineCount ? lineCount : accepted + 1),
              "nothing is appended after the first refused line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The reply as the client holds it: a zero-terminated text.
    const std::string buffer(reinterpret_cast<const char*>(data), size);
    const char* text = buffer.c_str();
    const std::vector<std::string_view> pieces = Pieces(std::string_view(text, std::strlen(text)));

    FuzzCheck(std::setlocale(LC_ALL, "C.UTF-8") != nullptr, "the C.UTF-8 locale is installed");
    CheckRendering(text, pieces, Locale::Utf8);
    FuzzCheck(std::setlocale(LC_ALL, "C") != nullptr, "the C locale is always there");
    CheckRendering(text, pieces, Locale::Ascii);
    CheckRefusal(text, pieces, Locale::Ascii, size % (pieces.size() + 1));
    return 0;
}
