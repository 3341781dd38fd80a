// The RDAP bootstrap registry, fetched once per run and kept in memory.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/HttpsGet.h"
#include "whois/rdap/RdapBootstrap.h"

// What asking for the registry gave: the registry, or the failed request
// (its outcome, or its status and body when it answered but not with a
// registry).
struct BootstrapFetch {
    std::shared_ptr<const RdapBootstrap> bootstrap;
    HttpsReply reply;
};

// The registry held from an earlier lookup of this run, or one fetched now
// from the compiled-in address with fetch. A failed fetch is not kept, so the
// next lookup tries again. Safe from several threads; the lock is never held
// during the fetch, so a lookup waiting for it can still be stopped.
BootstrapFetch GetRdapBootstrap(const std::function<HttpsReply(const std::string& url)>& fetch);

// Tests: forget the registry, so the next lookup fetches it again.
void ResetRdapBootstrapForTesting();
