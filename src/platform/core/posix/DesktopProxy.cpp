#include "DesktopProxy.h"

#include <proxy.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/core/AsciiCase.h"

namespace {

// libproxy's factories, kept for the whole run as libproxy asks: each
// caches the settings and a downloaded PAC script. A factory decides one URL
// at a time, under a lock of its own, so a decision stuck on a PAC server
// that never answers would hold up every later one: each decision takes a
// factory no other decision holds, and gives it back when done. Never freed,
// so a decision still running when the process ends never finds its factory
// gone.
struct FactoryPool {
    std::mutex mutex;
    std::vector<pxProxyFactory*> idle;
};

FactoryPool& Pool() {
    static auto* const pool = new FactoryPool;
    return *pool;
}

pxProxyFactory* TakeFactory() {
    FactoryPool& pool = Pool();
    {
        const std::lock_guard lock(pool.mutex);
        if (!pool.idle.empty()) {
            pxProxyFactory* const factory = pool.idle.back();
            pool.idle.pop_back();
            return factory;
        }
    }
    return px_proxy_factory_new();
}

void GiveBack(pxProxyFactory* factory) {
    FactoryPool& pool = Pool();
    const std::lock_guard lock(pool.mutex);
    pool.idle.push_back(factory);
}

// What the deciding thread and the waiting caller share; whichever leaves
// last frees it.
struct Decision {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool failed = false;
    std::string proxy;
};

void Decide(const std::shared_ptr<Decision>& decision, const std::string& url) {
    pxProxyFactory* const factory = TakeFactory();
    char** proxies =
        factory != nullptr ? px_proxy_factory_get_proxies(factory, url.c_str()) : nullptr;
    if (factory != nullptr) {
        GiveBack(factory);
    }
    const bool failed = proxies == nullptr;
    std::string proxy = failed ? std::string() : CurlProxyOf(proxies);
    if (proxies != nullptr) {
        px_proxy_factory_free_proxies(proxies);
    }
    {
        const std::lock_guard lock(decision->mutex);
        decision->finished = true;
        decision->failed = failed;
        decision->proxy = std::move(proxy);
    }
    decision->done.notify_all();
}

}  // namespace

std::string CurlProxyOf(const char* const* proxies) {
    if (proxies == nullptr) {
        return {};
    }
    // libproxy's "socks://" means SOCKS 5, falling back to 4: curl's
    // nearest is SOCKS 5. The rest curl knows by the same names.
    static constexpr struct {
        std::string_view from;
        std::string_view to;
    } kSchemes[] = {
        {"http://", "http://"},     {"https://", "https://"},     {"socks5://", "socks5://"},
        {"socks4://", "socks4://"}, {"socks4a://", "socks4a://"}, {"socks://", "socks5://"},
    };
    for (const char* const* entry = proxies; *entry != nullptr; ++entry) {
        const std::string_view proxy(*entry);
        if (StartsWithIgnoringAsciiCase(proxy, "direct://")) {
            return {};
        }
        for (const auto& scheme : kSchemes) {
            if (StartsWithIgnoringAsciiCase(proxy, scheme.from) &&
                proxy.size() > scheme.from.size()) {
                return std::string(scheme.to) + std::string(proxy.substr(scheme.from.size()));
            }
        }
    }
    return {};
}

DesktopProxy DecideDesktopProxy(const std::string& url, const std::function<bool()>& isStopped,
                                std::uint32_t waitMs, int stopTestMs) {
    auto decision = std::make_shared<Decision>();
    DesktopProxy result;
    try {
        std::thread(Decide, decision, url).detach();
    } catch (const std::system_error&) {
        return result;  // no thread to decide on: undecided
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    std::unique_lock lock(decision->mutex);
    for (;;) {
        if (decision->finished) {
            result.outcome = decision->failed ? DesktopProxy::Outcome::Undecided
                                              : DesktopProxy::Outcome::Decided;
            result.proxy = decision->proxy;
            return result;
        }
        lock.unlock();
        const bool stopped = isStopped && isStopped();
        lock.lock();
        if (stopped) {
            result.outcome = DesktopProxy::Outcome::Canceled;
            return result;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return result;
        }
        decision->done.wait_until(lock,
                                  std::min(deadline, now + std::chrono::milliseconds(stopTestMs)));
    }
}
