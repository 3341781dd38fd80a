// The RDAP step of a lookup, where port 43 gave no data: the service IANA's
// bootstrap registry names for the object, its record and, for a domain,
// the registrar's record it links to. Each request stands under the usual
// banner with the URL in place of the server.
#pragma once

#include <functional>
#include <string>

#include "whois/ExchangeSeams.h"
#include "whois/LookupJob.h"
#include "whois/rdap/RdapBootstrapCache.h"
#include "whois/rdap/RdapQuery.h"

enum class RdapStepEnd {
    Finished,    // the records are shown: the lookup ends as finished
    Failed,      // a line says why no (more) data came: the window goes idle
    Canceled,    // stopped during a request: "User canceled!" is written
    Stopped,     // stopped between requests: nothing written
    WindowGone,  // the window takes nothing more
};

// What a request asked for, which decides what some answers mean.
enum class RdapAsked {
    Bootstrap,       // one of IANA's bootstrap registries
    RegistryDomain,  // a domain at its registry: 404 means not registered
    Record,          // any other record (the registrar's, a network)
};

// One RDAP step as the lookup plan lays it out.
struct RdapStepPlan {
    RdapRegistry registry;  // the bootstrap registry that names the service
    RdapTarget target;
    std::string path;      // before the target: "domain/"
    RdapAsked firstAsked;  // what the first record's answers mean
    bool registrarHop;     // the registrar's record the first links to follows
};

// Runs the step. isStopped is asked before every request and throughout
// each.
RdapStepEnd RunRdapStep(const RdapStepPlan& plan, LookupSink& sink, const ExchangeSeams& seams,
                        const std::function<bool()>& isStopped);

// The line for an RDAP request to url that ended without a usable answer:
// what happened and at which host.
std::string RdapFailureLine(const HttpsReply& reply, const std::string& url, RdapAsked asked);
