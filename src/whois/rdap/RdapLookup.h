// The RDAP step of a domain lookup: when port 43 gave no data about the
// domain, the registry's RDAP service (found through IANA's bootstrap
// registry) and then the registrar's record it links, each under the usual
// banner with the URL in place of the server.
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

// The line for an RDAP request that ended without a usable answer; also
// used for the bootstrap registry.
std::string RdapFailureLine(const HttpsReply& reply);
