#include "ui/CleanQuery.h"

#include <cwctype>
#include <vector>

#include "platform/core/HttpsUrl.h"
#include "platform/core/IdnToAscii.h"
#include "platform/core/PublicSuffix.h"
#include "whois/QueryType.h"

namespace {

// Characters nobody sees that come along when text is copied from a page, a
// mail or a document: zero-width spaces, byte order marks, the marks and
// controls of text direction. Not the joiners U+200C and U+200D, which IDNA
// needs in some scripts, nor the soft hyphen and the word joiner, which the
// IDNA mapping already drops with a "Query:" line users know.
bool IsInvisible(wchar_t c) {
    const auto code = static_cast<unsigned long>(c);
    return code == 0x200B || code == 0xFEFF || code == 0x200E || code == 0x200F || code == 0x061C ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

// White space of every script, not only what the C library's iswspace knows
// (which differs between systems for the no-break and wide spaces).
bool IsWhiteSpace(wchar_t c) {
    const auto code = static_cast<unsigned long>(c);
    return std::iswspace(static_cast<std::wint_t>(c)) != 0 || code == 0x00A0 || code == 0x1680 ||
           (code >= 0x2000 && code <= 0x200A) || code == 0x2028 || code == 0x2029 ||
           code == 0x202F || code == 0x205F || code == 0x3000;
}

// The dots IDNA reads as label separators.
bool IsDot(wchar_t c) {
    return c == L'.' || c == 0x3002 || c == 0xFF0E || c == 0xFF61;
}

bool StartsWithAsciiWord(std::wstring_view text, std::wstring_view lowerWord) {
    if (text.size() < lowerWord.size()) return false;
    for (std::size_t i = 0; i < lowerWord.size(); ++i) {
        if (std::towlower(static_cast<std::wint_t>(text[i])) !=
            static_cast<std::wint_t>(lowerWord[i])) {
            return false;
        }
    }
    return true;
}

// The host of an e-mail address: what follows the last "@", without the
// "mailto:" of a link, the angle brackets of a mail header or a link's
// "?subject=".
std::wstring HostOfMailAddress(std::wstring_view address) {
    if (StartsWithAsciiWord(address, L"mailto:")) address.remove_prefix(7);
    std::wstring_view host = address.substr(address.rfind(L'@') + 1);
    return std::wstring(host.substr(0, host.find_first_of(L">?")));
}

// The last `count` labels of the host.
std::wstring LastLabels(const std::wstring& host, std::size_t count) {
    std::size_t start = host.size();
    while (start > 0) {
        if (IsDot(host[start - 1]) && --count == 0) break;
        --start;
    }
    return host.substr(start);
}

// The registered domain of the host, in the letters it was typed in; the
// host itself where it has none (a public suffix, an address, a name with no
// ASCII form, which the lookup then reports).
std::wstring RegisteredDomainOf(const std::wstring& host) {
    std::string ascii;
    if (HasNonAsciiCharacter(host)) {
        const IdnConversion idn = DomainToAscii(host);
        if (idn.outcome != IdnOutcome::Converted) return host;
        ascii = idn.ascii;
    } else {
        ascii.assign(host.begin(), host.end());
    }
    const std::string domain = RegisteredDomain(ascii);
    if (domain.empty()) return host;
    std::size_t labels = 1;
    for (const char c : domain) labels += c == '.' ? 1 : 0;
    return LastLabels(host, labels);
}

std::wstring JoinedWithAnd(const std::vector<std::wstring>& parts) {
    std::wstring out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += i + 1 == parts.size() ? L" and " : L", ";
        out += parts[i];
    }
    return out;
}

}  // namespace

CleanedQuery CleanQuery(int queryType, std::wstring_view typed) {
    if (queryType != QueryType::Domain && queryType != QueryType::NameServer) {
        return {std::wstring(typed), {}};
    }
    std::vector<std::wstring> removed;

    std::wstring text;
    for (const wchar_t c : typed) {
        if (!IsInvisible(c)) text.push_back(c);
    }
    const bool hadInvisible = text.size() != typed.size();

    std::size_t end = text.size();
    while (end > 0 && IsWhiteSpace(text[end - 1])) --end;
    std::size_t start = 0;
    while (start < end && IsWhiteSpace(text[start])) ++start;
    if (start > 0 || end < text.size()) removed.push_back(L"white space");
    if (hadInvisible) removed.push_back(L"invisible characters");
    text = text.substr(start, end - start);

    const wchar_t* source = nullptr;
    if (text.find(L"://") != std::wstring::npos) {
        text = HostOfUrl(text);
        source = L"web address";
    } else if (text.find(L'@') != std::wstring::npos) {
        text = HostOfMailAddress(text);
        source = L"e-mail address";
    }

    // "." alone is the root zone, a query of its own.
    if (text.size() > 1 && IsDot(text.back())) {
        text.pop_back();
        if (!source) removed.push_back(L"trailing dot");
    }

    if (source && queryType == QueryType::Domain && !text.empty()) text = RegisteredDomainOf(text);

    CleanedQuery cleaned{text, {}};
    if (text.empty() || text == typed) return cleaned;
    if (source) {
        const wchar_t* part = queryType == QueryType::Domain ? L"domain" : L"host";
        cleaned.note = L"Looking up " + text + L", the " + part + L" of the " + source + L" typed";
    } else {
        cleaned.note =
            L"Looking up " + text + L", the name typed without its " + JoinedWithAnd(removed);
    }
    return cleaned;
}
