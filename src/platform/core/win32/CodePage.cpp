#include "platform/core/CodePage.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/core/Utf8Decoder.h"

namespace {

constexpr wchar_t kReplacementCharacter = L'\uFFFD';

std::atomic<unsigned> g_codePageForTesting{0};

// The number behind CP_THREAD_ACP: the ANSI code page of the thread's locale,
// or the system's when that locale has none (a Unicode-only language).
UINT ThreadAnsiCodePage() {
    if (const unsigned fixed = g_codePageForTesting.load(); fixed != 0) {
        return fixed;
    }
    wchar_t digits[8] = {};
    if (GetLocaleInfoW(GetThreadLocale(), LOCALE_IDEFAULTANSICODEPAGE, digits, 8) > 0) {
        const unsigned long number = std::wcstoul(digits, nullptr, 10);
        if (number != 0) {
            return static_cast<UINT>(number);
        }
    }
    return GetACP();
}

int Length(std::size_t size) {
    return static_cast<int>(size);
}

void AppendCodePoint(std::wstring& wide, char32_t c) {
    if (c >= 0x10000) {
        c -= 0x10000;
        wide += static_cast<wchar_t>(0xD800 + (c >> 10));
        wide += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
    } else {
        wide += static_cast<wchar_t>(c);
    }
}

// The system decoder on input known to be clean; nullopt-like empty result
// with ok=false when it refuses.
bool SystemDecode(UINT codePage, std::string_view bytes, std::wstring& out) {
    out.clear();
    if (bytes.empty()) {
        return true;
    }
    const int needed = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                           Length(bytes.size()), nullptr, 0);
    if (needed <= 0) {
        return false;
    }
    out.resize(static_cast<std::size_t>(needed));
    return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), Length(bytes.size()),
                               out.data(), needed) == needed;
}

// No ANSI code page has a character beyond U+FFFF, and the system would
// write one '?' for each half of its surrogate pair: one replacement
// character per pair makes one '?' per character, as elsewhere.
std::wstring OnePerCharacter(std::wstring_view wide) {
    std::wstring out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const bool high = wide[i] >= 0xD800 && wide[i] <= 0xDBFF;
        if (high && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
            out += kReplacementCharacter;
            ++i;
        } else {
            out += wide[i];
        }
    }
    return out;
}

}  // namespace

std::string LocaleCodePage() {
    const UINT codePage = ThreadAnsiCodePage();
    return codePage == CP_UTF8 ? std::string("UTF-8") : "CP" + std::to_string(codePage);
}

std::string WideToNarrow(std::wstring_view text) {
    std::string narrow;
    if (text.empty()) {
        return narrow;
    }
    const UINT codePage = ThreadAnsiCodePage();
    // UTF-8 has every character and takes no default character; elsewhere a
    // missing character becomes '?' rather than a look-alike.
    const bool utf8 = codePage == CP_UTF8;
    const std::wstring wide = utf8 ? std::wstring(text) : OnePerCharacter(text);
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const char* defaultCharacter = utf8 ? nullptr : "?";
    const int needed = WideCharToMultiByte(codePage, flags, wide.data(), Length(wide.size()),
                                           nullptr, 0, defaultCharacter, nullptr);
    if (needed <= 0) {
        return narrow;
    }
    narrow.resize(static_cast<std::size_t>(needed));
    const int written = WideCharToMultiByte(codePage, flags, wide.data(), Length(wide.size()),
                                            narrow.data(), needed, defaultCharacter, nullptr);
    narrow.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return narrow;
}

std::wstring NarrowToWide(std::string_view narrow) {
    const UINT codePage = ThreadAnsiCodePage();
    if (codePage == CP_UTF8) {
        return Utf8ToWide(narrow);
    }
    std::wstring wide;
    if (SystemDecode(codePage, narrow, wide)) {
        return wide;
    }
    // Something in it is not a character of the code page: go one character
    // (one or two bytes) at a time and replace each byte that starts none.
    wide.clear();
    std::wstring piece;
    std::size_t i = 0;
    while (i < narrow.size()) {
        const bool lead = IsDBCSLeadByteEx(codePage, static_cast<BYTE>(narrow[i])) != 0;
        const std::size_t length = lead && i + 1 < narrow.size() ? 2 : 1;
        if (SystemDecode(codePage, narrow.substr(i, length), piece)) {
            wide += piece;
            i += length;
        } else {
            wide += kReplacementCharacter;
            ++i;
        }
    }
    return wide;
}

std::wstring Utf8ToWide(std::string_view utf8) {
    std::wstring wide;
    if (IsValidUtf8(utf8) && SystemDecode(CP_UTF8, utf8, wide)) {
        return wide;
    }
    // The system's own replacement of bad input differs between Windows
    // versions; ours is the same everywhere.
    wide.clear();
    DecodeUtf8(utf8, [&](char32_t c) { AppendCodePoint(wide, c); });
    return wide;
}

std::wstring Latin1ToWide(std::string_view latin1) {
    std::wstring wide;
    wide.reserve(latin1.size());
    for (const char byte : latin1) {
        wide += static_cast<wchar_t>(static_cast<unsigned char>(byte));
    }
    return wide;
}

std::string Utf8ToNarrow(std::string_view utf8) {
    if (ThreadAnsiCodePage() == CP_UTF8 && IsValidUtf8(utf8)) {
        return std::string(utf8);
    }
    return WideToNarrow(Utf8ToWide(utf8));
}

std::string Latin1ToNarrow(std::string_view latin1) {
    return WideToNarrow(Latin1ToWide(latin1));
}

bool IsValidUtf8(std::string_view bytes) {
    return DecodeUtf8(bytes, [](char32_t) {});
}

void SetNarrowCodePageForTesting(unsigned codePage) {
    g_codePageForTesting.store(codePage);
}
