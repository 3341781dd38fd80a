// The proxy the desktop is set to for a URL, as libproxy reads it: GNOME's
// and KDE's settings (through libproxy's plugins for them), else the
// environment's http_proxy, https_proxy and no_proxy, a PAC script included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct DesktopProxy {
    enum class Outcome {
        Decided,    // `proxy` holds the answer
        Canceled,   // the stop test said stop while libproxy was deciding
        Undecided,  // no answer within the wait, or libproxy failed
    };
    Outcome outcome = Outcome::Undecided;
    // The proxy in curl's form ("http://host:port", "socks5://host:port");
    // empty for a direct connection.
    std::string proxy;
};

// The most threads that decide at once. A decision libproxy cannot finish
// (a PAC server that never answers) keeps its thread, and that thread's
// connection, until it ends; past this many, a request for another host goes
// direct when its wait is up, as when libproxy gives no answer.
inline constexpr std::size_t kMaxProxyDecisionThreads = 4;

// Asks libproxy for url's proxy and waits at most waitMs for its answer,
// asking isStopped every stopTestMs. libproxy may block for long (it
// downloads a PAC script, or asks the name service for one), so it decides
// on a thread of the decisions' own, which is left to finish alone when the
// caller stops waiting. One decision is made for each proxy setting of the
// environment and each scheme, host and port: a request for a server whose
// decision is still being made waits for that one, within its own waitMs.
// Safe to call from several threads at once.
DesktopProxy DecideDesktopProxy(const std::string& url, const std::function<bool()>& isStopped,
                                std::uint32_t waitMs, int stopTestMs);

// libproxy's answer, a list of proxies to try in turn, in curl's form: the
// first that curl can use, "" for "direct://". Nothing usable: "" too, as a
// browser goes direct when its proxies are of no kind it knows.
std::string CurlProxyOf(const char* const* proxies);
