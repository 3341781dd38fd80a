/*
 * Turns the text of an IP address into network-order bytes and back, and tests whether an address
 * lies in a prefix. A colon anywhere sends the text to the IPv6 reader, which gathers 16-bit
 * groups from each side of "::"; a dotted quad at its end goes through the same reader that serves
 * IPv4. Writing goes the other way, from bytes to groups to text. The functions share no state, so
 * calls need no order.
 */
#include "platform/core/IpAddress.h"

#include <cstdint>
#include <vector>

#include "platform/core/AsciiDigits.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Four decimal parts into out[0..3].
bool ParseDottedQuad(std::string_view text, unsigned char* out) {
    // On failure out may already hold some parts, so a caller must drop the bytes when this
    // returns false.
    int part = 0;
    std::size_t at = 0;
    while (part < 4) {
        const std::size_t start = at;
        unsigned value = 0;
        // The cap of three digits keeps value at 999 or less. A fourth digit stays unread and
        // fails the test that follows: "1234.1.1.1" gives 123, then finds '4' where a dot must
        // stand.
        while (at < text.size() && IsDigit(text[at]) && at - start < 3) {
            value = value * 10 + static_cast<unsigned>(text[at] - '0');
            ++at;
        }
        const std::size_t digits = at - start;
        // "010" could be read as octal by other programs: refused.
        if (digits == 0 || value > 255 || (digits > 1 && text[start] == '0')) {
            return false;
        }
        out[part++] = static_cast<unsigned char>(value);
        if (part < 4) {
            if (at >= text.size() || text[at] != '.') {
                return false;
            }
            ++at;
        }
    }
    return at == text.size();
}

// The hex groups of one side of "::" (a dotted quad allowed at the end when
// lastSide); false when a group is malformed.
bool ParseGroups(std::string_view text, bool lastSide, std::vector<std::uint16_t>& groups) {
    // "::" at either end of an address leaves that side without groups, as the head of "::1".
    if (text.empty()) {
        return true;
    }
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = std::min(text.find(':', at), text.size());
        const std::string_view group = text.substr(at, end - at);
        if (lastSide && end == text.size() && group.find('.') != std::string_view::npos) {
            unsigned char quad[4];
            if (!ParseDottedQuad(group, quad)) {
                return false;
            }
            groups.push_back(static_cast<std::uint16_t>(quad[0] << 8 | quad[1]));
            groups.push_back(static_cast<std::uint16_t>(quad[2] << 8 | quad[3]));
            return true;
        }
        // An empty group comes from a stray colon, as in "1:" or "1:2:::3". At most four hex
        // digits keep value within 16 bits.
        if (group.empty() || group.size() > 4) {
            return false;
        }
        unsigned value = 0;
        for (const char c : group) {
            const int digit = AsciiHexValue(c);
            if (digit < 0) {
                return false;
            }
            value = value * 16 + static_cast<unsigned>(digit);
        }
        groups.push_back(static_cast<std::uint16_t>(value));
        if (end == text.size()) {
            return true;
        }
        at = end + 1;
    }
}

std::optional<IpAddress> ParseV6(std::string_view text) {
    std::vector<std::uint16_t> head;
    std::vector<std::uint16_t> tail;
    const std::size_t gap = text.find("::");
    if (gap == std::string_view::npos) {
        if (!ParseGroups(text, true, head) || head.size() != 8) {
            return std::nullopt;
        }
    } else {
        const std::string_view after = text.substr(gap + 2);
        // A second "::" would leave the length of each gap open. At most 7 written groups are
        // taken, so "::" stands for one zero group or more.
        if (after.find("::") != std::string_view::npos ||
            !ParseGroups(text.substr(0, gap), false, head) || !ParseGroups(after, true, tail) ||
            head.size() + tail.size() > 7) {
            return std::nullopt;
        }
    }
    IpAddress address;
    address.v6 = true;
    const auto put = [&address](std::size_t index, std::uint16_t group) {
        address.bytes[2 * index] = static_cast<unsigned char>(group >> 8);
        address.bytes[2 * index + 1] = static_cast<unsigned char>(group & 0xFF);
    };
    for (std::size_t i = 0; i < head.size(); ++i) {
        put(i, head[i]);
    }
    // The tail is set against the end: in "2001:db8::1" the head fills groups 0 and 1 and the
    // tail's one group lands at 7. The groups between keep the zeros that bytes starts with.
    for (std::size_t i = 0; i < tail.size(); ++i) {
        put(8 - tail.size() + i, tail[i]);
    }
    return address;
}

}  // namespace

std::optional<IpAddress> ParseIpAddress(std::string_view text) {
    if (text.find(':') != std::string_view::npos) {
        return ParseV6(text);
    }
    // The 12 bytes past the quad stay zero, which matters because operator== compares all 16.
    IpAddress address;
    if (!ParseDottedQuad(text, address.bytes.data())) {
        return std::nullopt;
    }
    return address;
}

std::string IpAddressText(const IpAddress& address) {
    const auto& b = address.bytes;
    const auto quad = [&b](std::size_t at) {
        return std::to_string(b[at]) + '.' + std::to_string(b[at + 1]) + '.' +
               std::to_string(b[at + 2]) + '.' + std::to_string(b[at + 3]);
    };
    if (!address.v6) {
        return quad(0);
    }
    std::uint16_t groups[8];
    for (std::size_t i = 0; i < 8; ++i) {
        groups[i] = static_cast<std::uint16_t>(b[2 * i] << 8 | b[2 * i + 1]);
    }
    const bool mapped = groups[0] == 0 && groups[1] == 0 && groups[2] == 0 && groups[3] == 0 &&
                        groups[4] == 0 && groups[5] == 0xFFFF;
    if (mapped) {
        return "::ffff:" + quad(12);
    }
    // The longest run of zero groups, two at least; the first of equals.
    std::size_t bestStart = 8;
    // Starting at 1 keeps a lone zero group from being shortened; bestStart then stays 8, an index
    // the writing loop never reaches.
    std::size_t bestLength = 1;
    for (std::size_t i = 0; i < 8;) {
        if (groups[i] != 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < 8 && groups[end] == 0) {
            ++end;
        }
        // Strictly greater, so the first of equal runs wins: 2001:db8:0:0:1:0:0:1 is written
        // "2001:db8::1:0:0:1".
        if (end - i > bestLength) {
            bestStart = i;
            bestLength = end - i;
        }
        i = end;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < 8; ++i) {
        if (i == bestStart) {
            text += "::";
            // The loop's own ++i takes the last step over the run.
            i += bestLength - 1;
            continue;
        }
        // After "::" the separator is already there; a second colon would break the form.
        if (!text.empty() && text.back() != ':') {
            text += ':';
        }
        bool started = false;
        for (int shift = 12; shift >= 0; shift -= 4) {
            const unsigned digit = (static_cast<unsigned>(groups[i]) >> shift) & 0xFu;
            // The last digit is written even when it is zero, so group 0 gives "0" while 0x0db8
            // gives "db8".
            if (digit != 0 || started || shift == 0) {
                text += kHex[digit];
                started = true;
            }
        }
    }
    return text;
}

bool IsInPrefix(const IpAddress& address, const IpAddress& network, int prefixLength) {
    // Rules out negative lengths before the cast and keeps the loop below within the bytes of the
    // family. Length 0 passes and matches every address of that family.
    if (address.v6 != network.v6 || prefixLength < 0 ||
        static_cast<std::size_t>(prefixLength) > 8 * address.Size()) {
        return false;
    }
    const auto whole = static_cast<std::size_t>(prefixLength / 8);
    for (std::size_t i = 0; i < whole; ++i) {
        if (address.bytes[i] != network.bytes[i]) {
            return false;
        }
    }
    const int rest = prefixLength % 8;
    // At full length whole equals Size(), so for IPv6 reading bytes[whole] would run past the
    // array.
    if (rest == 0) {
        return true;
    }
    const auto mask = static_cast<unsigned char>(0xFFu << (8 - rest));
    return (address.bytes[whole] & mask) == (network.bytes[whole] & mask);
}
