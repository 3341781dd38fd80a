// DomainToAscii with the system's IdnToAscii from normaliz.dll. Windows XP
// has that DLL only with the IDN update installed, so it is looked up at run
// time: a program that imported it would not start there at all. Without it
// names go on the wire as typed.
//
// The system conversion is IDNA2003 (nameprep), not IDNA2008 with the UTS #46
// mapping of the Linux build: symbols assigned in Unicode 3.2 convert instead
// of being refused (Wine converts newer emoji too), "ß" and the final sigma
// become "ss" and "σ", joiners are dropped, and labels that are all ASCII keep
// their case.
#include "platform/core/IdnToAscii.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace {

using IdnToAsciiFunction = int(WINAPI*)(DWORD flags, const wchar_t* unicode, int unicodeLength,
                                        wchar_t* ascii, int asciiLength);

// Unassigned code points are refused (no IDN_ALLOW_UNASSIGNED). The host-name
// rules (IDN_USE_STD3_ASCII_RULES) are checked here instead of by the flag:
// Wine's IdnToAscii applies them to the letters before conversion and so
// refuses every label that needs an A-label.
constexpr DWORD kNoFlags = 0;
// Room for any label the system may give back, with its terminating zero.
constexpr int kMaxAsciiName = 256;
constexpr std::size_t kMaxLabelBytes = 63;
constexpr std::size_t kMaxNameBytes = 253;

// Letters, digits and inner hyphens only, as host names allow.
bool IsHostNameLabel(std::wstring_view typed, std::string_view ascii) {
    if (typed.starts_with(L'-') || typed.ends_with(L'-') || ascii.starts_with('-') ||
        ascii.ends_with('-')) {
        return false;
    }
    for (const char c : ascii) {
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '-') {
            return false;
        }
    }
    return true;
}

// The full stops that end a label in IDNA: ideographic, fullwidth,
// halfwidth ideographic, and ASCII's own.
bool IsLabelSeparator(wchar_t c) {
    return c == L'.' || c == L'\u3002' || c == L'\uFF0E' || c == L'\uFF61';
}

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
            return "a label would be longer than 63 bytes";
        default:
            return "the system could not convert the name (error " + std::to_string(error) + ")";
    }
}

}  // namespace

IdnConversion DomainToAscii(std::wstring_view name) {
    IdnConversion result;
    const IdnToAsciiFunction convert = SystemIdnToAscii();
    if (convert == nullptr) {
        result.outcome = IdnOutcome::Unavailable;
        return result;
    }
    // Label by label: Wine's IdnToAscii refuses any name of several labels
    // under the host-name rules, and the full stops of other scripts that
    // end a label are ours to recognise.
    std::string ascii;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = start;
        while (end < name.size() && !IsLabelSeparator(name[end])) {
            ++end;
        }
        const std::wstring_view label = name.substr(start, end - start);
        const bool last = end == name.size();
        if (label.empty()) {
            // Only the root's empty label may end a name ("example.com.").
            if (!last || start == 0) {
                result.outcome = IdnOutcome::Rejected;
                result.reason = "the name has an empty label";
                return result;
            }
            break;
        }
        wchar_t converted[kMaxAsciiName] = {};
        const int length = convert(kNoFlags, label.data(), static_cast<int>(label.size()),
                                   converted, kMaxAsciiName);
        if (length <= 0) {
            result.outcome = IdnOutcome::Rejected;
            result.reason = Reason(GetLastError());
            return result;
        }
        std::string part;
        for (int i = 0; i < length && converted[i] != L'\0'; ++i) {
            part += static_cast<char>(converted[i]);  // ASCII by definition
        }
        if (!IsHostNameLabel(label, part)) {
            result.outcome = IdnOutcome::Rejected;
            result.reason = "a label holds characters other than letters, digits and hyphens";
            return result;
        }
        if (part.size() > kMaxLabelBytes) {
            result.outcome = IdnOutcome::Rejected;
            result.reason = "a label would be longer than 63 bytes";
            return result;
        }
        ascii += part;
        if (!last) {
            ascii += '.';
        }
        start = end + 1;
    }
    // A name over 253 bytes does not fit the DNS, whatever the system says.
    if (ascii.size() > kMaxNameBytes + (ascii.ends_with('.') ? 1u : 0u)) {
        result.outcome = IdnOutcome::Rejected;
        result.reason = "the name would be longer than 253 bytes";
        return result;
    }
    result.outcome = IdnOutcome::Converted;
    result.ascii = std::move(ascii);
    return result;
}
