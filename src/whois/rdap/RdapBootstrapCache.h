// IANA's RDAP bootstrap registries, each fetched at most once per run and
// kept in memory.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/HttpsGet.h"
#include "whois/rdap/RdapBootstrap.h"

// Which registry: domains (dns.json), IPv4 or IPv6 addresses, AS numbers.
enum class RdapRegistry { Dns, Ipv4, Ipv6, Asn };

// Where a registry is fetched from: the compiled-in address of the domains'
// registry, or the file beside it for addresses and AS numbers.
std::string RdapRegistryUrl(RdapRegistry registry);

// What asking for a registry gave: the registry, or the failed request (its
// outcome, or its status and body when it answered but not with a registry).
struct BootstrapFetch {
    std::shared_ptr<const RdapBootstrap> bootstrap;
    HttpsReply reply;
};

// The registry held from an earlier lookup of this run, or one fetched now
// with fetch. A failed fetch is not kept, so the next lookup tries again.
// Safe from several threads; the lock is never held during the fetch, so a
// lookup waiting for it can still be stopped.
BootstrapFetch GetRdapBootstrap(RdapRegistry registry,
                                const std::function<HttpsReply(const std::string& url)>& fetch);

// Tests: forget every registry, so the next lookup fetches it again.
void ResetRdapBootstrapForTesting();
