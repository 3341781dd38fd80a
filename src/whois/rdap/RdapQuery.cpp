/*
 * Turns query text into the target of an RDAP request, with one reader for each shape. The readers
 * share no state, so they can be tried in any order. Each builds its target from the parsed value
 * or a normalised copy of the text, so "as015" is refused while "as15" and "AS15" give the same
 * target. An empty result leaves the query to other shapes, while a problem text claims it and
 * ends in a refusal the user can read.
 */
#include "whois/rdap/RdapQuery.h"

#include "whois/AsciiText.h"

namespace {

bool IsUnreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool IsDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// A decimal number without leading zeros, at most `max`.
std::optional<std::uint64_t> Decimal(std::string_view text, std::uint64_t max) {
    // The ten-digit cap keeps the sum below far from 64-bit overflow, yet admits 4294967295. "0"
    // passes; "024" and the empty text do not.
    if (!IsDigits(text) || (text.size() > 1 && text[0] == '0') || text.size() > 10) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > max) {
        return std::nullopt;
    }
    return value;
}

std::string_view TopLevelDomain(std::string_view segment) {
    // The result is a view into the argument, so it must be used before that string changes or
    // goes away.
    const std::size_t dot = segment.rfind('.');
    return dot == std::string_view::npos ? segment : segment.substr(dot + 1);
}

constexpr std::uint64_t kLastAsNumber = 4294967295u;

}  // namespace

std::optional<IpPrefix> ParseIpPrefix(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<IpAddress> address = ParseIpAddress(text.substr(0, slash));
    if (!address) {
        return std::nullopt;
    }
    // The limit follows the family: 4 bytes allow up to 32, 16 bytes up to 128. A second slash
    // falls into this text and fails as a non-digit.
    const std::optional<std::uint64_t> length =
        Decimal(text.substr(slash + 1), 8 * static_cast<std::uint64_t>(address->Size()));
    if (!length) {
        return std::nullopt;
    }
    return IpPrefix{*address, static_cast<int>(*length)};
}

RdapShape ReadDomainName(std::string_view query) {
    if (!query.empty() && query.back() == '.') {
        query.remove_suffix(1);
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string segment;
    for (const char c : query) {
        if (IsUnreserved(c)) {
            segment += ToAsciiLower(c);
        } else {
            // Where char is signed, a byte above 0x7F would be negative and index outside kHex.
            // '/' is 0x2F and becomes "%2F".
            const auto byte = static_cast<unsigned char>(c);
            segment += '%';
            segment += kHex[byte >> 4];
            segment += kHex[byte & 0x0F];
        }
    }
    RdapTarget target;
    // Has to come before the move below, which empties the segment this reads.
    target.shown = "." + std::string(TopLevelDomain(segment));
    target.key = segment;
    target.segment = std::move(segment);
    return RdapShape{std::move(target), {}};
}

RdapShape ReadIpAddress(std::string_view query) {
    const std::optional<IpAddress> address = ParseIpAddress(query);
    if (!address) {
        return {};
    }
    const std::string text = IpAddressText(*address);
    return RdapShape{
        RdapTarget{IpPrefix{*address, static_cast<int>(8 * address->Size())}, text, text}, {}};
}

RdapShape ReadIpPrefix(std::string_view query) {
    const std::size_t slash = query.find('/');
    if (slash == std::string_view::npos) {
        return {};
    }
    const std::optional<IpAddress> address = ParseIpAddress(query.substr(0, slash));
    if (!address) {
        return {};
    }
    const std::optional<IpPrefix> prefix = ParseIpPrefix(query);
    if (!prefix) {
        const std::size_t bits = 8 * address->Size();
        return RdapShape{std::nullopt, std::string(query) + " has no prefix length of 0 to " +
                                           std::to_string(bits)};
    }
    const std::string text = IpAddressText(prefix->address) + "/" + std::to_string(prefix->length);
    return RdapShape{RdapTarget{*prefix, text, text}, {}};
}

RdapShape ReadAsNumber(std::string_view query) {
    // The size test guards query[2]. Requiring a digit there leaves names such as "asus.com" to
    // other shapes.
    if (query.size() < 3 || !EqualsIgnoringAsciiCase(query.substr(0, 2), "as") || query[2] < '0' ||
        query[2] > '9') {
        return {};
    }
    const std::string_view digits = query.substr(2);
    std::optional<std::uint64_t> number;
    if (const std::size_t dot = digits.find('.'); dot != std::string_view::npos) {
        const std::optional<std::uint64_t> high = Decimal(digits.substr(0, dot), 65535);
        const std::optional<std::uint64_t> low = Decimal(digits.substr(dot + 1), 65535);
        if (high && low) {
            // Two halves of 65535 make exactly 4294967295, so this form needs no further range
            // check.
            number = *high * 65536 + *low;
        }
    } else {
        number = Decimal(digits, kLastAsNumber);
    }
    if (!number) {
        return RdapShape{std::nullopt, std::string(query) + " is no AS number (AS0 to AS" +
                                           std::to_string(kLastAsNumber) + ")"};
    }
    const std::string text = std::to_string(*number);
    return RdapShape{RdapTarget{static_cast<std::uint32_t>(*number), text, "AS" + text}, {}};
}
