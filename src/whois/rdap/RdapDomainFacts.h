// The key facts of a domain record as typed values, read from the JSON with
// no text output, so that the registry's record and the registrar's can be
// compared fact by fact: the expiration date, the status, the name servers,
// the registrar and DNSSEC.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "whois/rdap/RdapJson.h"

struct DomainFacts {
    // The domain's expiration: a registry's "expiration" event; a
    // registrar's "registrar expiration" event, else its "expiration".
    // Unset when absent, unreadable or without a time zone.
    std::optional<std::int64_t> expiration;
    std::optional<std::set<std::string>> statuses;     // EPP names
    std::optional<std::set<std::string>> nameServers;  // lower case, no final dot
    std::optional<std::string> registrarName;
    std::optional<std::string> registrarId;  // the IANA Registrar ID
    std::optional<bool> signedDelegation;
};

// The facts of a domain record; nullopt for one that is no domain.
std::optional<DomainFacts> ReadDomainFacts(const RdapJson& root);
std::optional<DomainFacts> ReadDomainFactsOfBody(std::string_view body);

// The block that follows the registrar's key facts: a heading, then a line
// for each fact the two records give differently, with both values and
// where each came from; one line when they agree. A fact that one of the
// records does not give is not compared. Two dates differ when their UTC
// calendar days do.
std::vector<std::string> ComparisonLines(const DomainFacts& registry,
                                         const std::string& registryHost,
                                         const DomainFacts& registrar,
                                         const std::string& registrarHost);

// The lines of a rendered record with the block placed after its key facts
// (the first block of lines), set off by blank lines.
void InsertAfterKeyFacts(std::vector<std::string>& lines, const std::vector<std::string>& block);
