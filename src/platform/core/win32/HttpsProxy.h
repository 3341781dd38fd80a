// Which proxy a request for a URL goes through, as the current user has set
// it in the system's Internet settings: an automatic configuration script,
// auto-detection (WPAD), or a named proxy with its bypass list. Everything
// used is in WinHTTP 5.1, so this runs on Windows XP SP3 as well.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

struct ProxyChoice {
    // Empty: no proxy from the user's settings (see useMachineDefault).
    std::wstring proxy;   // WinHTTP's "[scheme=]host:port[;...]" form
    std::wstring bypass;  // WinHTTP's bypass list; may be empty
    // The user set nothing: the machine's WinHTTP setting decides (direct
    // where there is none).
    bool useMachineDefault = false;
};

// Asks the user's settings for `url`. A script or auto-detection runs apart
// from the request (HttpsProxyDiscovery.h), bounded on its own and left at
// once when `isStopped` says so: nullopt then.
std::optional<ProxyChoice> UserProxyFor(const std::wstring& url,
                                        const std::function<bool()>& isStopped);
