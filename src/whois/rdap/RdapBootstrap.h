// IANA's bootstrap registries (RFC 9224): which RDAP service answers for
// which DNS labels, which IPv4 or IPv6 prefixes, or which AS numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/IpAddress.h"
#include "whois/rdap/RdapQuery.h"

// One of IANA's bootstrap registries, parsed once per run.
class RdapBootstrap {
  public:
    // nullopt when the text is not a bootstrap file of that shape, or none of
    // its service entries is usable. A malformed entry is skipped: one bad
    // line in a registry of hundreds must not cost all the others.
    static std::optional<RdapBootstrap> Parse(std::string_view json);
    // Base URL (always ending in '/') of the RDAP service for a domain given
    // as A-labels in any case (a trailing dot allowed): the entry with the
    // longest matching label sequence, an https URL preferred over http among
    // its URLs; nullopt when no entry matches.
    std::optional<std::string> FindBaseUrl(std::string_view domain) const;

    // The same for an address, in an address registry: the entry with the
    // longest prefix holding it.
    std::optional<std::string> FindBaseUrl(const IpAddress& address) const;

    // The same for a network: the entry with the longest prefix holding the
    // whole of it.
    std::optional<std::string> FindBaseUrl(const IpPrefix& prefix) const;

    // The same for an AS number, in the AS numbers' registry: the entry
    // whose range ("64496-64511", or one number) holds it.
    std::optional<std::string> FindBaseUrlForAsNumber(std::uint32_t number) const;

    // How many label sequences or prefixes the registry lists.
    std::size_t EntryCount() const { return m_entries.size(); }

  private:
    struct Entry {
        // Lower case, no trailing dot: "com", "co.uk"; or a prefix: "8.0.0.0/8";
        // or a range of AS numbers: "1-1876".
        std::string labels;
        std::string baseUrl;
    };
    std::vector<Entry> m_entries;
};
