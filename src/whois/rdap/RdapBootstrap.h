// IANA's bootstrap registry for domains (RFC 9224): which RDAP service
// answers for which DNS labels.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// IANA's bootstrap registry for domains (RFC 9224), parsed once per run.
class RdapBootstrap {
  public:
    // nullopt when the text is not a bootstrap file of that shape.
    static std::optional<RdapBootstrap> Parse(std::string_view json);
    // Base URL (always ending in '/') of the RDAP service for a domain given
    // as A-labels in any case (a trailing dot allowed): the entry with the
    // longest matching label sequence, an https URL preferred over http among
    // its URLs; nullopt when no entry matches.
    std::optional<std::string> FindBaseUrl(std::string_view domain) const;

    // How many label sequences the registry lists.
    std::size_t EntryCount() const { return m_entries.size(); }

  private:
    struct Entry {
        std::string labels;  // lower case, no trailing dot: "com", "co.uk"
        std::string baseUrl;
    };
    std::vector<Entry> m_entries;
};
