#include "whois/Referral.h"

#include <algorithm>
#include <array>

#include "platform/core/AsciiDigits.h"
#include "whois/AsciiText.h"

namespace {

// The root service names the registry's server after "whois:" and eight
// blanks; older thin registries wrote "Whois Server: "; the com/net registry
// has written "Registrar WHOIS Server: " since 2017. The third is sought only
// when neither of the first two stands in the reply, so a reply holding an
// older marker keeps its meaning.
constexpr std::array<std::string_view, 3> kMarkers = {
    "whois:        ",
    "Whois Server: ",
    "Registrar WHOIS Server: ",
};

bool IsHostNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
}

// The host text of a referral line: up to the line feed (or the end of the
// text when the line has none), without the carriage return, blanks and tabs
// that servers leave at the end of a line.
std::string_view HostText(std::string_view afterMarker) {
    std::string_view host = afterMarker.substr(0, afterMarker.find('\n'));
    const std::size_t last = host.find_last_not_of("\r \t");
    return last == std::string_view::npos ? std::string_view() : host.substr(0, last + 1);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsHexDigit(char c) {
    return AsciiHexValue(c) >= 0;
}

// Four decimal numbers from 0 to 255, without leading zeros: the one way of
// writing an address that every resolver reads as it reads to a person.
bool IsPlainDottedQuad(std::string_view host) {
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (host.empty() || host.front() != '.') return false;
            host.remove_prefix(1);
        }
        std::size_t digits = 0;
        unsigned value = 0;
        while (digits < host.size() && digits < 4 && IsDigit(host[digits])) {
            value = value * 10 + static_cast<unsigned>(host[digits] - '0');
            ++digits;
        }
        if (digits == 0 || digits > 3 || value > 255 || (digits > 1 && host.front() == '0')) {
            return false;
        }
        host.remove_prefix(digits);
    }
    return host.empty();
}

// A name the resolver looks up rather than reads as a number: its last label
// (before a closing dot) holds a letter and is not a hexadecimal number such
// as "0x1", which resolvers take as part of an address.
bool IsHostName(std::string_view host) {
    if (!host.empty() && host.back() == '.') host.remove_suffix(1);
    const std::string_view last = host.substr(host.find_last_of('.') + 1);
    if (std::none_of(last.begin(), last.end(), IsLetter)) return false;
    const bool hexNumber = last.size() >= 2 && last[0] == '0' &&
                           (last[1] == 'x' || last[1] == 'X') &&
                           std::all_of(last.begin() + 2, last.end(), IsHexDigit);
    return !hexNumber;
}

// localhost and the names under it lead to this machine whatever a server
// meant by them.
bool IsLocalhost(std::string_view host) {
    if (!host.empty() && host.back() == '.') host.remove_suffix(1);
    return EqualsIgnoringAsciiCase(host, "localhost") ||
           EndsWithIgnoringAsciiCase(host, ".localhost");
}

// A host that a referral may lead to: a host name or a plain dotted quad,
// so that the server asked is the one the banner shows. Numbers in any other
// spelling ("2130706433", "0x7f.1", "0177.0.0.1") and localhost are no host.
bool IsPlainHost(std::string_view host) {
    if (host.empty() || host.size() > kMaxReferralHostLength ||
        !std::all_of(host.begin(), host.end(), IsHostNameByte)) {
        return false;
    }
    return IsPlainDottedQuad(host) || (IsHostName(host) && !IsLocalhost(host));
}

// ARIN hands an address held by another registry on with a line of its own:
// "ReferralServer:", one or more blanks, then a URL. Only "whois://" on the
// whois port is followed: this program speaks nothing else, and a host given
// with another port or scheme would be asked the wrong way on port 43.
constexpr std::string_view kArinLabel = "ReferralServer:";
constexpr std::string_view kArinScheme = "whois://";
constexpr std::string_view kWhoisPortSuffix = ":43";

std::optional<std::string_view> FindArinReferral(std::string_view replyText) {
    // The first line that starts with the label: a search for the label,
    // skipping the places where it stands inside a line, compares far
    // fewer bytes than a look at the start of every line.
    std::size_t at = replyText.find(kArinLabel);
    while (at != std::string_view::npos && at != 0 && replyText[at - 1] != '\n') {
        at = replyText.find(kArinLabel, at + 1);
    }
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = HostText(replyText.substr(at + kArinLabel.size()));
    const std::size_t urlStart = rest.find_first_not_of(" \t");
    if (urlStart == 0 || urlStart == std::string_view::npos) {
        return std::nullopt;
    }
    rest.remove_prefix(urlStart);
    if (rest.substr(0, kArinScheme.size()) != kArinScheme) {
        return std::nullopt;
    }
    rest.remove_prefix(kArinScheme.size());
    if (rest.size() >= kWhoisPortSuffix.size() &&
        rest.substr(rest.size() - kWhoisPortSuffix.size()) == kWhoisPortSuffix) {
        rest.remove_suffix(kWhoisPortSuffix.size());
    }
    if (!IsPlainHost(rest)) {
        return std::nullopt;
    }
    return rest;
}

}  // namespace

std::optional<std::string_view> FindReferralHost(std::string_view replyText) {
    for (const std::string_view marker : kMarkers) {
        const std::size_t at = replyText.find(marker);
        if (at == std::string_view::npos) {
            continue;
        }
        const std::string_view host = HostText(replyText.substr(at + marker.size()));
        if (!IsPlainHost(host)) {
            return std::nullopt;
        }
        return host;
    }
    return FindArinReferral(replyText);
}

bool IsDomainRecord(std::string_view replyText) {
    constexpr std::string_view kLabel = "Domain Name:";
    for (std::size_t at = replyText.find(kLabel); at != std::string_view::npos;
         at = replyText.find(kLabel, at + 1)) {
        const std::size_t lineStart = replyText.find_last_of('\n', at) + 1;
        const std::string_view before = replyText.substr(lineStart, at - lineStart);
        if (before.find_first_not_of(" \t") == std::string_view::npos) {
            return true;
        }
    }
    return false;
}
