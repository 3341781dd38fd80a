#include "HttpsProxyDiscovery.h"

#include <winhttp.h>

#include <map>
#include <memory>
#include <mutex>

#include "GlobalText.h"
#include "platform/core/CodePage.h"
#include "platform/core/HttpsGet.h"
#include "platform/core/HttpsUrl.h"
#include "platform/core/Thread.h"

namespace {

// The settings a discovery ran with: the same host under other settings is
// another question.
std::wstring SettingsKey(bool autoDetect, const std::wstring& scriptUrl) {
    return (autoDetect ? L"auto|" : L"|") + scriptUrl;
}

// The host a script's answer is kept for: the URLs asked are ASCII (names
// go out as A-labels), so the narrow round trip loses nothing.
std::wstring HostOf(const std::wstring& url) {
    return NarrowToWide(HostOfUrl(WideToNarrow(url)));
}

// One discovery, shared by the thread that runs it and whoever waits.
struct Job {
    std::wstring url;
    std::wstring scriptUrl;
    bool autoDetect = false;
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ProxyDiscovery answer;  // written before `done` is set

    ~Job() {
        if (done != nullptr) {
            CloseHandle(done);
        }
    }
};

struct Kept {
    ProxyDiscovery answer;
    DWORD at = 0;
};

// Never destroyed: a discovery thread may outlive every caller, and the
// process's end.
struct Store {
    std::mutex mutex;
    std::map<std::wstring, Kept> failures;                 // by settings
    std::map<std::wstring, Kept> answers;                  // by settings and host
    std::map<std::wstring, std::shared_ptr<Job>> running;  // by settings and host
};

Store& TheStore() {
    static Store* store = new Store;
    return *store;
}

bool StillKept(const Kept& kept, DWORD keptMs) {
    return GetTickCount() - kept.at < keptMs;
}

// Notes an answer; a discovery that gave none marks the settings failed.
void Keep(const std::wstring& settings, const std::wstring& host, const ProxyDiscovery& answer) {
    Store& store = TheStore();
    const std::lock_guard<std::mutex> lock(store.mutex);
    if (answer.end == ProxyDiscovery::End::Failed) {
        store.failures[settings] = Kept{answer, GetTickCount()};
    } else {
        store.failures.erase(settings);
        store.answers[settings + L"|" + host] = Kept{answer, GetTickCount()};
    }
}

ProxyDiscovery RunDiscovery(const Job& job) {
    ProxyDiscovery answer;
    HINTERNET session = WinHttpOpen(L"Tarnby", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                    WINHTTP_NO_PROXY_BYPASS, 0);
    if (session == nullptr) {
        return answer;
    }
    const int limit = static_cast<int>(kProxyDiscoveryLimitMs);
    WinHttpSetTimeouts(session, limit, limit, limit, limit);
    WINHTTP_AUTOPROXY_OPTIONS options{};
    if (job.autoDetect) {
        options.dwFlags |= WINHTTP_AUTOPROXY_AUTO_DETECT;
        options.dwAutoDetectFlags = WINHTTP_AUTO_DETECT_TYPE_DHCP | WINHTTP_AUTO_DETECT_TYPE_DNS_A;
    }
    if (!job.scriptUrl.empty()) {
        options.dwFlags |= WINHTTP_AUTOPROXY_CONFIG_URL;
        options.lpszAutoConfigUrl = job.scriptUrl.c_str();
    }
    // First without the user's logon: any host on the network can answer to
    // the WPAD name and ask for it. Only a script server that refused that
    // try gets a second with the logon, as WinHTTP's documentation has it.
    options.fAutoLogonIfChallenged = FALSE;
    WINHTTP_PROXY_INFO info{};
    bool answered = WinHttpGetProxyForUrl(session, job.url.c_str(), &options, &info) != FALSE;
    if (!answered && GetLastError() == ERROR_WINHTTP_LOGIN_FAILURE) {
        options.fAutoLogonIfChallenged = TRUE;
        answered = WinHttpGetProxyForUrl(session, job.url.c_str(), &options, &info) != FALSE;
    }
    WinHttpCloseHandle(session);
    if (!answered) {
        return answer;
    }
    answer.proxy = TakeGlobalString(info.lpszProxy);
    answer.bypass = TakeGlobalString(info.lpszProxyBypass);
    if (info.dwAccessType == WINHTTP_ACCESS_TYPE_NAMED_PROXY && !answer.proxy.empty()) {
        answer.end = ProxyDiscovery::End::Proxy;
    } else {
        answer.end = ProxyDiscovery::End::Direct;
        answer.proxy.clear();
        answer.bypass.clear();
    }
    return answer;
}

struct ThreadStart {
    std::shared_ptr<Job> job;
};

unsigned DiscoveryThread(void* raw) {
    const std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(raw));
    Job& job = *start->job;
    job.answer = RunDiscovery(job);
    const std::wstring settings = SettingsKey(job.autoDetect, job.scriptUrl);
    const std::wstring host = HostOf(job.url);
    Keep(settings, host, job.answer);
    {
        Store& store = TheStore();
        const std::lock_guard<std::mutex> lock(store.mutex);
        store.running.erase(settings + L"|" + host);
    }
    SetEvent(job.done);
    return 0;
}

}  // namespace

ProxyDiscovery DiscoverProxy(const std::wstring& url, bool autoDetect,
                             const std::wstring& scriptUrl,
                             const std::function<bool()>& isStopped) {
    const std::wstring settings = SettingsKey(autoDetect, scriptUrl);
    const std::wstring host = HostOf(url);
    const std::wstring key = settings + L"|" + host;
    std::shared_ptr<Job> job;
    {
        Store& store = TheStore();
        const std::lock_guard<std::mutex> lock(store.mutex);
        const auto failed = store.failures.find(settings);
        if (failed != store.failures.end() &&
            StillKept(failed->second, kProxyDiscoveryFailureKeptMs)) {
            return failed->second.answer;
        }
        const auto kept = store.answers.find(key);
        if (kept != store.answers.end() && StillKept(kept->second, kProxyAnswerKeptMs)) {
            return kept->second.answer;
        }
        const auto running = store.running.find(key);
        if (running != store.running.end()) {
            job = running->second;
        } else {
            job = std::make_shared<Job>();
            job->url = url;
            job->scriptUrl = scriptUrl;
            job->autoDetect = autoDetect;
            if (job->done == nullptr) {
                return {};
            }
            auto* start = new ThreadStart{job};
            if (!BeginThread(&DiscoveryThread, start)) {
                delete start;
                return {};
            }
            store.running[key] = job;
        }
    }
    const DWORD begun = GetTickCount();
    for (;;) {
        if (isStopped && isStopped()) {
            ProxyDiscovery stopped;
            stopped.end = ProxyDiscovery::End::Stopped;
            return stopped;
        }
        const DWORD waited = GetTickCount() - begun;
        if (waited >= kProxyDiscoveryLimitMs) {
            // Past its limit the discovery counts as failed for the hops to
            // come; should it still answer, its answer replaces that.
            const ProxyDiscovery failed;
            Keep(settings, host, failed);
            return failed;
        }
        const DWORD left = kProxyDiscoveryLimitMs - waited;
        const DWORD slice = left < static_cast<DWORD>(kHttpsStopTestMs)
                                ? left
                                : static_cast<DWORD>(kHttpsStopTestMs);
        if (WaitForSingleObject(job->done, slice) == WAIT_OBJECT_0) {
            return job->answer;
        }
    }
}

void ForgetProxyDiscoveriesForTesting() {
    Store& store = TheStore();
    const std::lock_guard<std::mutex> lock(store.mutex);
    store.failures.clear();
    store.answers.clear();
}
