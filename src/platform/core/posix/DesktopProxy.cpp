#include "DesktopProxy.h"

#include <proxy.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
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
// that never answers would hold up every later one: each deciding thread
// takes a factory no other thread holds, and gives it back when done, so
// there are never more than the threads. Never freed, so a decision still
// running when the process ends never finds its factory gone.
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

// The environment's proxy variables, as libproxy reads them: under other
// settings the same URL is another question.
std::string SettingsKey() {
    std::string key;
    for (const char* name :
         {"PX_CONFIG_ORDER", "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "ftp_proxy",
          "FTP_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
        const char* const value = std::getenv(name);
        key += value != nullptr ? value : "";
        key += '\n';
    }
    return key;
}

// A PAC script or a bypass list decides by scheme, host and port: the path
// of a URL makes no other decision, so every URL of one server shares one.
std::string ServerOfUrl(std::string_view url) {
    const std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) {
        return std::string(url);
    }
    const std::size_t start = schemeEnd + 3;
    std::string_view authority = url.substr(start, url.find_first_of("/?#", start) - start);
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        authority.remove_prefix(at + 1);  // a user name changes no proxy
    }
    std::string server(url.substr(0, start));
    server += authority;
    for (char& c : server) {
        c = ToAsciiLower(c);
    }
    return server;
}

// One decision, shared by the thread that makes it and every request that
// waits for it. Guarded by the broker's mutex.
struct Decision {
    std::string key;
    std::string url;
    std::condition_variable done;
    bool started = false;
    bool finished = false;
    bool failed = false;
    std::string proxy;
    int waiting = 0;  // requests waiting for it now
};

// The decisions asked for and not yet made, by settings and server, and the
// threads that make them: at most kMaxProxyDecisionThreads, each taking the
// oldest decision not yet started until none is left. A decision nobody
// waits for any more, not yet started, is dropped. Never freed, like the
// factories.
struct Broker {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Decision>> pending;
    std::deque<std::shared_ptr<Decision>> queue;
    std::size_t threads = 0;
};

Broker& TheBroker() {
    static auto* const broker = new Broker;
    return *broker;
}

// libproxy's answer for one URL; failed when it gave none.
std::string AskLibproxy(const std::string& url, bool& failed) {
    pxProxyFactory* const factory = TakeFactory();
    char** proxies =
        factory != nullptr ? px_proxy_factory_get_proxies(factory, url.c_str()) : nullptr;
    if (factory != nullptr) {
        GiveBack(factory);
    }
    failed = proxies == nullptr;
    std::string proxy = failed ? std::string() : CurlProxyOf(proxies);
    if (proxies != nullptr) {
        px_proxy_factory_free_proxies(proxies);
    }
    return proxy;
}

void DecidingThread() {
    Broker& broker = TheBroker();
    std::unique_lock lock(broker.mutex);
    while (!broker.queue.empty()) {
        const std::shared_ptr<Decision> decision = broker.queue.front();
        broker.queue.pop_front();
        decision->started = true;
        lock.unlock();
        bool failed = true;
        std::string proxy = AskLibproxy(decision->url, failed);
        lock.lock();
        decision->finished = true;
        decision->failed = failed;
        decision->proxy = std::move(proxy);
        broker.pending.erase(decision->key);
        decision->done.notify_all();
    }
    --broker.threads;
}

// The decision for url under the settings of now: the one already asked for,
// or a new one, queued for a deciding thread. Nothing when no thread can be
// started and none is left to take it. Called under the broker's mutex.
std::shared_ptr<Decision> DecisionFor(Broker& broker, const std::string& url) {
    std::string key = SettingsKey() + ServerOfUrl(url);
    const auto found = broker.pending.find(key);
    if (found != broker.pending.end()) {
        return found->second;
    }
    auto decision = std::make_shared<Decision>();
    decision->key = key;
    decision->url = url;
    if (broker.threads < kMaxProxyDecisionThreads) {
        try {
            std::thread(DecidingThread).detach();
            ++broker.threads;
        } catch (const std::system_error&) {
            if (broker.threads == 0) {
                return nullptr;  // no thread to decide on: undecided
            }
        }
    }
    broker.queue.push_back(decision);
    broker.pending.emplace(std::move(key), decision);
    return decision;
}

// A request stops waiting: the last one to leave a decision no thread has
// taken yet takes it off the queue, so that decisions nobody waits for do
// not pile up behind stuck ones.
void StopWaiting(Broker& broker, const std::shared_ptr<Decision>& decision) {
    if (--decision->waiting > 0 || decision->started) {
        return;
    }
    broker.queue.erase(std::remove(broker.queue.begin(), broker.queue.end(), decision),
                       broker.queue.end());
    broker.pending.erase(decision->key);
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
    DesktopProxy result;
    Broker& broker = TheBroker();
    std::unique_lock lock(broker.mutex);
    const std::shared_ptr<Decision> decision = DecisionFor(broker, url);
    if (!decision) {
        return result;
    }
    ++decision->waiting;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        if (decision->finished) {
            result.outcome = decision->failed ? DesktopProxy::Outcome::Undecided
                                              : DesktopProxy::Outcome::Decided;
            result.proxy = decision->proxy;
            break;
        }
        lock.unlock();
        const bool stopped = isStopped && isStopped();
        lock.lock();
        if (stopped) {
            result.outcome = DesktopProxy::Outcome::Canceled;
            break;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            break;  // undecided: the request goes direct
        }
        decision->done.wait_until(lock,
                                  std::min(deadline, now + std::chrono::milliseconds(stopTestMs)));
    }
    StopWaiting(broker, decision);
    return result;
}
