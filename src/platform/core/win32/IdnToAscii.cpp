// DomainToAscii with the system's IdnToAscii from normaliz.dll. Windows XP
// has that DLL only with the IDN update installed, so it is looked up at run
// time: a program that imported it would not start there at all. Without it
// names go on the wire as typed.
//
// The system conversion is IDNA2003 (nameprep), not IDNA2008 with the UTS #46
// mapping of the Linux build: emoji and other symbols convert instead of
// being refused, "ß" and the final sigma are mapped to "ss" and "σ", and
// labels that are all ASCII keep their case.
#include "platform/core/IdnToAscii.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace {

using IdnToAsciiFunction = int(WINAPI*)(DWORD flags, const wchar_t* unicode, int unicodeLength,
                                        wchar_t* ascii, int asciiLength);

// Host names only (letters, digits, hyphens), as IDNA2008 allows in labels.
constexpr DWORD kUseStd3AsciiRules = 0x02;
// Longest name in the DNS, with room for the terminating zero.
constexpr int kMaxAsciiName = 256;

// From the system folder by full path, so a DLL of the same name beside the
// program or in the current folder is never the one loaded.
IdnToAsciiFunction LoadIdnToAscii() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return nullptr;
    }
    const std::wstring path = std::wstring(folder, length) + L"\\normaliz.dll";
    HMODULE library = LoadLibraryW(path.c_str());
    if (library == nullptr) {
        return nullptr;
    }
    // The library stays loaded for the life of the process.
    FARPROC function = GetProcAddress(library, "IdnToAscii");
    return reinterpret_cast<IdnToAsciiFunction>(reinterpret_cast<void*>(function));
}

IdnToAsciiFunction SystemIdnToAscii() {
    static const IdnToAsciiFunction function = LoadIdnToAscii();
    return function;
}

std::string Reason(DWORD error) {
    switch (error) {
        case ERROR_INVALID_NAME:
            return "the name is not a valid internationalized domain name";
        case ERROR_NO_UNICODE_TRANSLATION:
            return "the name holds characters that are not valid Unicode";
        case ERROR_INSUFFICIENT_BUFFER:
            return "the name would be longer than 253 bytes";
        default:
            return "the system could not convert the name (error " + std::to_string(error) + ")";
    }
}

}  // namespace

bool HasNonAsciiCharacter(std::wstring_view text) {
    for (const wchar_t c : text) {
        if (static_cast<std::uint32_t>(c) > 0x7F) {
            return true;
        }
    }
    return false;
}

IdnConversion DomainToAscii(std::wstring_view name) {
    IdnConversion result;
    const IdnToAsciiFunction convert = SystemIdnToAscii();
    if (convert == nullptr) {
        result.outcome = IdnOutcome::Unavailable;
        return result;
    }
    wchar_t ascii[kMaxAsciiName] = {};
    const int length = name.empty() ? 0
                                    : convert(kUseStd3AsciiRules, name.data(),
                                              static_cast<int>(name.size()), ascii, kMaxAsciiName);
    if (length <= 0) {
        result.outcome = IdnOutcome::Rejected;
        result.reason = name.empty() ? Reason(ERROR_INVALID_NAME) : Reason(GetLastError());
        return result;
    }
    // The output is ASCII by definition: each wide character is one byte.
    result.outcome = IdnOutcome::Converted;
    for (int i = 0; i < length && ascii[i] != L'\0'; ++i) {
        result.ascii += static_cast<char>(ascii[i]);
    }
    // A name over 253 bytes does not fit the DNS, whatever the system says.
    if (result.ascii.size() > 253) {
        result.outcome = IdnOutcome::Rejected;
        result.ascii.clear();
        result.reason = Reason(ERROR_INSUFFICIENT_BUFFER);
    }
    return result;
}
