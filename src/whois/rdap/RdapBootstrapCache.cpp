/*
 * Keeps each registry's parsed bootstrap for later lookups, shared between threads. The mutex is
 * held only to read or fill a slot, so a slow fetch does not block other lookups. Failed fetches
 * and unusable texts are not stored, so the next call fetches again.
 */
#include "whois/rdap/RdapBootstrapCache.h"

#include <settings/BuildSettings.h>

#include <mutex>

namespace {

std::mutex g_mutex;
// One per RdapRegistry; guarded by g_mutex.
std::shared_ptr<const RdapBootstrap> g_bootstraps[4];

// The caller must hold g_mutex for as long as it uses the reference. The enumerator's value is the
// slot's index.
std::shared_ptr<const RdapBootstrap>& Held(RdapRegistry registry) {
    return g_bootstraps[static_cast<std::size_t>(registry)];
}

}  // namespace

std::string RdapRegistryUrl(RdapRegistry registry) {
    const std::string dns = kRdapBootstrapUrl;
    // The last slash is kept, so a sibling's file name can be appended directly.
    const std::string folder = dns.substr(0, dns.rfind('/') + 1);
    switch (registry) {
        case RdapRegistry::Ipv4:
            return folder + "ipv4.json";
        case RdapRegistry::Ipv6:
            return folder + "ipv6.json";
        case RdapRegistry::Asn:
            return folder + "asn.json";
        case RdapRegistry::Dns:
            break;
    }
    return dns;
}

BootstrapFetch GetRdapBootstrap(RdapRegistry registry,
                                const std::function<HttpsReply(const std::string& url)>& fetch) {
    BootstrapFetch result;
    {
        const std::lock_guard lock(g_mutex);
        result.bootstrap = Held(registry);
    }
    if (result.bootstrap) {
        return result;
    }
    result.reply = fetch(RdapRegistryUrl(registry));
    if (result.reply.outcome != HttpsOutcome::Ok || result.reply.status != 200) {
        return result;
    }
    std::optional<RdapBootstrap> parsed = RdapBootstrap::Parse(result.reply.body);
    if (!parsed) {
        // The bootstrap stays null here although the reply reports success.
        return result;
    }
    const std::lock_guard lock(g_mutex);
    // Two lookups may have fetched side by side; the first kept stays.
    if (!Held(registry)) {
        Held(registry) = std::make_shared<const RdapBootstrap>(std::move(*parsed));
    }
    result.bootstrap = Held(registry);
    return result;
}

void ResetRdapBootstrapForTesting() {
    const std::lock_guard lock(g_mutex);
    // Bootstraps already handed out live on through their callers' shared pointers.
    for (auto& bootstrap : g_bootstraps) {
        bootstrap.reset();
    }
}
