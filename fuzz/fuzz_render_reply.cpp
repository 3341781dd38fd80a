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

namespace {

// Hands each code point of well-formed UTF-8 (no overlong forms, no
// surrogates, nothing past U+10FFFF) to `each`; false at the first fault.
// Written as a walk, not a list, so that checking an input costs no memory.
template <typename Each>
bool DecodeUtf8(std::string_view bytes, Each each) {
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

void AppendUtf8(std::string& out, std::uint32_t point) {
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

// The line as the output box must show it in the locale's code page: the
// piece's characters, read as UTF-8 when it is valid UTF-8 and as ISO 8859-1
// otherwise. The C locale's code page is ASCII, with '?' for every
// character it lacks.
std::string Shown(std::string_view piece, Locale locale) {
    std::string shown;
    shown.reserve(piece.size() * 2);
    const auto show = [&](std::uint32_t point) {
        if (locale == Locale::Utf8) {
            AppendUtf8(shown, point);
        } else {
            shown += point < 0x80 ? static_cast<char>(point) : '?';
        }
    };
    if (DecodeUtf8(piece, [](std::uint32_t) {})) {
        DecodeUtf8(piece, show);
    } else {
        for (const char c : piece) {
            show(static_cast<std::uint8_t>(c));
        }
    }
    return shown;
}

std::vector<std::string_view> Pieces(std::string_view text) {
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

// Records the lines; refuses every call after the first `accepted` ones.
class RecordingSink : public LookupSink {
  public:
    RecordingSink(std::size_t accepted, std::size_t expectedLines) : m_accepted(accepted) {
        lines.reserve(expectedLines);
    }
    bool Append(std::string_view narrowLine) override {
        lines.emplace_back(narrowLine);
        return lines.size() <= m_accepted;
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

    std::vector<std::string> lines;

  private:
    std::size_t m_accepted;
};

void CheckRendering(const char* text, const std::vector<std::string_view>& pieces, Locale locale) {
    RecordingSink sink(static_cast<std::size_t>(-1), pieces.size());
    FuzzCheck(RenderReply(text, sink), "a window that takes every line gets the whole reply");
    FuzzCheck(sink.lines.size() == pieces.size(),
              "k line feeds before the first zero byte give k + 1 lines");
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string& line = sink.lines[i];
        FuzzCheck(line.find('\n') == std::string::npos, "a line holds no line feed");
        FuzzCheck(line.find('\0') == std::string::npos, "a line holds no zero byte");
        FuzzCheck(line == Shown(pieces[i], locale),
                  locale == Locale::Utf8
                      ? "each line shows its piece's characters in UTF-8"
                      : "each line shows its piece's characters in ASCII or '?'");
    }
}

// A window that stops taking lines part-way: one refused call, then none.
void CheckRefusal(const char* text, std::size_t lineCount, std::size_t accepted) {
    RecordingSink sink(accepted, lineCount);
    const bool whole = RenderReply(text, sink);
    FuzzCheck(whole == (accepted >= lineCount), "the result says whether every line was taken");
    FuzzCheck(sink.lines.size() == (accepted >= lineCount ? lineCount : accepted + 1),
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
    CheckRefusal(text, pieces.size(), size % (pieces.size() + 1));
    return 0;
}
