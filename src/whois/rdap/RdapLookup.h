// The RDAP step of a lookup, where port 43 gave no data: for a domain, the
// registry's RDAP service (found through IANA's bootstrap registry) and then
// the registrar's record it links; for an address, the regional registry's
// network record. Each request stands under the usual banner with the URL in
// place of the server.
#pragma once

#include <functional>
#include <string>

#include "whois/ExchangeSeams.h"
#include "whois/LookupJob.h"

enum class RdapStepEnd {
    Finished,    // the records are shown: the lookup ends as finished
    Failed,      // a line says why no (more) data came: the window goes idle
    Canceled,    // stopped during a request: "User canceled!" is written
    Stopped,     // stopped between requests: nothing written
    WindowGone,  // the window takes nothing more
};

// Runs the step for a domain given as A-labels. isStopped is asked before
// every request and throughout each.
RdapStepEnd RunRdapStep(const std::string& domain, LookupSink& sink, const ExchangeSeams& seams,
                        const std::function<bool()>& isStopped);

// Runs the step for an IP lookup. A query that is not one IPv4 or IPv6
// address ends it at once with nothing written (Failed).
RdapStepEnd RunRdapIpStep(const std::string& query, LookupSink& sink, const ExchangeSeams& seams,
                          const std::function<bool()>& isStopped);

// What a request asked for, which decides what some answers mean.
enum class RdapAsked {
    Bootstrap,       // one of IANA's bootstrap registries
    RegistryDomain,  // a domain at its registry: 404 means not registered
    Record,          // any other record (the registrar's, a network)
};

// The line for an RDAP request to url that ended without a usable answer:
// what happened and at which host.
std::string RdapFailureLine(const HttpsReply& reply, const std::string& url, RdapAsked asked);
