// WinHTTP's automatic proxy configuration (a configuration script,
// auto-detection by WPAD) for one URL, run on a thread of its own so that
// the caller can stop waiting for it at once: WinHttpGetProxyForUrl blocks
// for as long as the script's download or the detection takes, and XP's
// WinHTTP has no form of it that can be interrupted.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// How long a discovery may take before it counts as failed. It runs before
// the request's own time limit starts.
inline constexpr DWORD kProxyDiscoveryLimitMs = 5000;

// How long an answer is kept: a failed discovery for some minutes, so that
// the hops of a lookup (and the lookups after it) do not each pay for a
// network without WPAD; a script's answer for a host for about a lookup's
// length.
inline constexpr DWORD kProxyDiscoveryFailureKeptMs = 5 * 60 * 1000;
inline constexpr DWORD kProxyAnswerKeptMs = 60 * 1000;

struct ProxyDiscovery {
    enum class End {
        Proxy,    // use `proxy` with `bypass`
        Direct,   // the script said DIRECT
        Failed,   // no answer (no script, no WPAD, an error, or past the limit)
        Stopped,  // the stop test said stop first
    };
    End end = End::Failed;
    std::wstring proxy;   // WinHTTP's "[scheme=]host:port[;...]" form
    std::wstring bypass;  // may be empty
};

// Asks the script at `scriptUrl` (if not empty) and auto-detection (if
// `autoDetect`) which proxy serves `url`. Waits at most
// kProxyDiscoveryLimitMs, asking `isStopped` every kHttpsStopTestMs. An
// answer kept from an earlier call is given at once; a discovery already
// running for the same host is waited for, not started again.
ProxyDiscovery DiscoverProxy(const std::wstring& url, bool autoDetect,
                             const std::wstring& scriptUrl, const std::function<bool()>& isStopped);

// Test hook: forgets every kept answer.
void ForgetProxyDiscoveriesForTesting();
