// IP addresses as text, the way RDAP services and their bootstrap registries
// write them: IPv4 as a dotted quad, IPv6 in the compressed form of RFC 5952.
// One implementation for every system: Windows XP has no inet_pton or
// inet_ntop, and both programs must read and write an address alike.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

struct IpAddress {
    bool v6 = false;
    // Network order; an IPv4 address uses the first 4 bytes.
    std::array<unsigned char, 16> bytes{};

    std::size_t Size() const { return v6 ? 16 : 4; }
    bool operator==(const IpAddress&) const = default;
};

// A dotted quad (four decimal parts of 0-255, no leading zeros), or an IPv6
// address in any form RFC 4291 allows (hex groups, one "::", a dotted quad at
// the end); nullopt for anything else: surrounding blanks, a zone, a prefix
// length, host names.
std::optional<IpAddress> ParseIpAddress(std::string_view text);

// The dotted quad, or the RFC 5952 form: lower case, no leading zeros, the
// longest run of two or more zero groups (the first of equal runs) as "::",
// and an IPv4-mapped address as "::ffff:a.b.c.d".
std::string IpAddressText(const IpAddress& address);

// True when the first prefixLength bits of address equal those of network
// (both of one family; prefixLength at most its bit count).
bool IsInPrefix(const IpAddress& address, const IpAddress& network, int prefixLength);
