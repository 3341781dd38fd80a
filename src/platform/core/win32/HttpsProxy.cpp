/*
 * Picks the proxy for one URL from the current user's settings, which are read afresh on each
 * call. Automatic configuration goes first, then the named proxy, then the machine's default,
 * which also serves when the settings cannot be read. An empty result means only that discovery
 * was stopped; finding no proxy still gives a choice.
 */
#include "HttpsProxy.h"

#include <winhttp.h>

#include "GlobalText.h"
#include "HttpsProxyDiscovery.h"

namespace {

struct UserSettings {
    bool autoDetect = false;
    std::wstring scriptUrl;
    std::wstring proxy;
    std::wstring bypass;
    bool read = false;
};

UserSettings ReadUserSettings() {
    WINHTTP_CURRENT_USER_IE_PROXY_CONFIG config{};
    UserSettings settings;
    if (!WinHttpGetIEProxyConfigForCurrentUser(&config)) {
        return settings;
    }
    settings.read = true;
    settings.autoDetect = config.fAutoDetect != FALSE;
    // These strings are the receiver's to free; TakeGlobalString does that and turns null into an
    // empty string, which the code below takes as not set.
    settings.scriptUrl = TakeGlobalString(config.lpszAutoConfigUrl);
    settings.proxy = TakeGlobalString(config.lpszProxy);
    settings.bypass = TakeGlobalString(config.lpszProxyBypass);
    return settings;
}

}  // namespace

std::optional<ProxyChoice> UserProxyFor(const std::wstring& url,
                                        const std::function<bool()>& isStopped) {
    const UserSettings settings = ReadUserSettings();
    ProxyChoice choice;
    if (!settings.read) {
        choice.useMachineDefault = true;
        return choice;
    }
    if (settings.autoDetect || !settings.scriptUrl.empty()) {
        const ProxyDiscovery found =
            DiscoverProxy(url, settings.autoDetect, settings.scriptUrl, isStopped);
        switch (found.end) {
            case ProxyDiscovery::End::Stopped:
                return std::nullopt;
            case ProxyDiscovery::End::Proxy:
                choice.proxy = found.proxy;
                choice.bypass = found.bypass;
                return choice;
            case ProxyDiscovery::End::Direct:
                // Returned with no proxy named, so a direct answer from discovery wins over a
                // named proxy in the settings; only a failed discovery falls through to that.
                return choice;
            case ProxyDiscovery::End::Failed:
                break;
        }
    }
    // As browsers do: where the automatic configuration gives no answer, the
    // named proxy, if one is set, still applies.
    if (!settings.proxy.empty()) {
        choice.proxy = settings.proxy;
        choice.bypass = settings.bypass;
        return choice;
    }
    choice.useMachineDefault = true;
    return choice;
}
