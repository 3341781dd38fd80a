// A query as RDAP names it: the key a bootstrap registry is searched for
// (a domain name, an address prefix or an AS number) and the tail of the
// request's path. Each shape reads the query text alone; which shapes a
// kind of lookup tries is the lookup plan's business.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/IpAddress.h"

// An address with the number of leading bits that name the network; a
// plain address is the prefix of its full length.
struct IpPrefix {
    IpAddress address;
    int length = 0;
    bool operator==(const IpPrefix&) const = default;
};

// "8.8.8.0/24", "2001:db8::/32": an address as ParseIpAddress reads it, a
// slash and a length in decimal, without leading zeros and at most the
// family's bit count; nullopt for anything else.
std::optional<IpPrefix> ParseIpPrefix(std::string_view text);

struct RdapTarget {
    // What the bootstrap registry is searched for: a domain name in
    // A-labels, an address prefix, or an AS number.
    std::variant<std::string, IpPrefix, std::uint32_t> key;
    std::string segment;  // after the path of its kind: "google.com", "8.8.8.0/24", "15169"
    std::string shown;    // how a line names it: ".com", "8.8.8.0/24", "AS15169"
};

// How a query reads as one shape. Neither member set: the query does not
// have the shape. `problem` set: it has the shape's form but cannot be
// asked, and says why.
struct RdapShape {
    std::optional<RdapTarget> target;
    std::string problem;
};

// A domain or host name as sent to port 43 (A-labels): always a target; the
// segment is lower case, without a final dot, and anything but a plain name
// is percent-encoded so it never leaves its segment ("../", "?", "#").
RdapShape ReadDomainName(std::string_view query);

// One IPv4 or IPv6 address; the segment is its standard form.
RdapShape ReadIpAddress(std::string_view query);

// An address with a prefix length: "ADDRESS/LENGTH".
RdapShape ReadIpPrefix(std::string_view query);

// "AS" in any case, then the number in decimal ("AS15169") or in the
// dotted form of RFC 5396 ("AS1.10", 65546); at most 4294967295.
RdapShape ReadAsNumber(std::string_view query);
