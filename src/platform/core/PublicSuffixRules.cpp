/*
 * Reads the text of a public-suffix list into three sets of names and finds the registered domain
 * of a host with them. Parse picks the lines that count and Add files each by its leading mark.
 * Rule names and hosts are both brought to lower-case ASCII first, so a lookup is a plain string
 * match. RegisteredDomain then drops labels from the left until what follows the first one is a
 * public suffix; lookups leave the sets unchanged.
 */
#include "platform/core/PublicSuffixRules.h"

#include <idn2.h>

#include <cstdlib>

namespace {

constexpr std::string_view kIcannBegin = "===BEGIN ICANN DOMAINS===";
constexpr std::string_view kIcannEnd = "===END ICANN DOMAINS===";

// Counting '\r' as a blank lets a list with Windows line ends give the same rules.
std::string_view Trimmed(std::string_view text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) > 0x7F) {
            return false;
        }
    }
    return true;
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// The ASCII form of a rule's name, by the same IDNA2008 reading that typed
// names get; empty when it has none.
std::string RuleNameToAscii(std::string_view name) {
    if (IsAscii(name)) {
        return AsciiLower(name);
    }
    // The library wants a terminated string, which a view does not promise. The result is its own
    // allocation, so it is copied and then given back with idn2_free.
    const std::string utf8(name);
    char* ascii = nullptr;
    if (idn2_to_ascii_8z(utf8.c_str(), &ascii, IDN2_NONTRANSITIONAL | IDN2_NFC_INPUT) != IDN2_OK) {
        return {};
    }
    std::string out(ascii);
    idn2_free(ascii);
    return out;
}

bool IsIpv4Address(std::string_view host) {
    int parts = 0;
    std::size_t start = 0;
    while (start <= host.size()) {
        const std::size_t dot = std::min(host.find('.', start), host.size());
        const std::string_view part = host.substr(start, dot - start);
        if (part.empty() || part.size() > 3) {
            return false;
        }
        for (const char c : part) {
            if (c < '0' || c > '9') {
                return false;
            }
        }
        ++parts;
        start = dot + 1;
    }
    return parts == 4;
}

}  // namespace

std::string PublicSuffixHostKey(std::string_view host) {
    // Just one dot is taken off: "example.com.." still ends in a dot and is refused below.
    if (!host.empty() && host.back() == '.') {
        host.remove_suffix(1);
    }
    if (host.empty() || host.front() == '.' || host.back() == '.' ||
        host.find("..") != std::string_view::npos || IsIpv4Address(host)) {
        return {};
    }
    return AsciiLower(host);
}

PublicSuffixRules PublicSuffixRules::Parse(std::string_view listText) {
    PublicSuffixRules rules;
    const bool marked = listText.find(kIcannBegin) != std::string_view::npos;
    // Without the begin marker in the text, rules count from the first line on.
    bool inIcann = !marked;
    std::size_t start = 0;
    while (start < listText.size()) {
        std::size_t end = listText.find('\n', start);
        if (end == std::string_view::npos) {
            end = listText.size();
        }
        const std::string_view line = Trimmed(listText.substr(start, end - start));
        start = end + 1;
        // Comment lines are looked at outside the registries' part too, since they are what
        // switches it on and off.
        if (line.substr(0, 2) == "//") {
            if (line.find(kIcannBegin) != std::string_view::npos) {
                inIcann = true;
            } else if (line.find(kIcannEnd) != std::string_view::npos) {
                inIcann = false;
            }
            continue;
        }
        if (inIcann && !line.empty()) {
            // A rule ends at the first blank; the rest of the line is a note.
            rules.Add(line.substr(0, line.find_first_of(" \t")));
        }
    }
    return rules;
}

void PublicSuffixRules::Add(std::string_view rule) {
    std::unordered_set<std::string>* into = &plain_;
    // The mark comes off before the conversion, so the sets hold bare names and the choice of set
    // carries the mark's meaning.
    if (rule.substr(0, 1) == "!") {
        into = &exception_;
        rule.remove_prefix(1);
    } else if (rule.substr(0, 2) == "*.") {
        into = &wildcard_;
        rule.remove_prefix(2);
    }
    std::string name = RuleNameToAscii(rule);
    if (!name.empty()) {
        into->insert(std::move(name));
    }
}

bool PublicSuffixRules::IsPublicSuffix(std::string_view name) const {
    const std::string key(name);
    if (plain_.count(key) != 0 || wildcard_.count(key) != 0) {
        return true;
    }
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) {
        return true;  // a last label of its own, listed or not
    }
    // A wildcard covers exactly one more label: "foo.kawasaki.jp" is a suffix through
    // "kawasaki.jp", but "a.foo.kawasaki.jp" is not. An exception takes its one name back out.
    return wildcard_.count(std::string(name.substr(dot + 1))) != 0 && exception_.count(key) == 0;
}

std::string PublicSuffixRules::RegisteredDomain(std::string_view host) const {
    // candidate and rest are views into key, so key must outlive the loop, and the answer is
    // returned as a copy.
    const std::string key = PublicSuffixHostKey(host);
    if (key.empty() || IsPublicSuffix(key)) {
        return {};
    }
    // The registered domain is the longest tail whose own tail past its first
    // label is a public suffix.
    std::string_view candidate = key;
    for (;;) {
        const std::string_view rest = candidate.substr(candidate.find('.') + 1);
        if (IsPublicSuffix(rest)) {
            return std::string(candidate);
        }
        candidate = rest;
    }
}
