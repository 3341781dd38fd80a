#include "whois/rdap/RdapBootstrapCache.h"

#include <settings/BuildSettings.h>

#include <mutex>

namespace {

std::mutex g_mutex;
std::shared_ptr<const RdapBootstrap> g_bootstrap;  // guarded by g_mutex

}  // namespace

BootstrapFetch GetRdapBootstrap(const std::function<HttpsReply(const std::string& url)>& fetch) {
    BootstrapFetch result;
    {
        const std::lock_guard lock(g_mutex);
        result.bootstrap = g_bootstrap;
    }
    if (result.bootstrap) {
        return result;
    }
    result.reply = fetch(kRdapBootstrapUrl);
    if (result.reply.outcome != HttpsOutcome::Ok || result.reply.status != 200) {
        return result;
    }
    std::optional<RdapBootstrap> parsed = RdapBootstrap::Parse(result.reply.body);
    if (!parsed) {
        return result;
    }
    const std::lock_guard lock(g_mutex);
    // Two lookups may have fetched side by side; the first kept stays.
    if (!g_bootstrap) {
        g_bootstrap = std::make_shared<const RdapBootstrap>(std::move(*parsed));
    }
    result.bootstrap = g_bootstrap;
    return result;
}

void ResetRdapBootstrapForTesting() {
    const std::lock_guard lock(g_mutex);
    g_bootstrap.reset();
}
