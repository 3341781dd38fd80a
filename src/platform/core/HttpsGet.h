// One HTTPS GET of an RDAP resource. HTTPS only, certificates always
// verified, redirects followed a few times and only to https, a time limit
// and a cap on the body, and a stop test asked every few dozen milliseconds
// so a stop ends the transfer at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Limits of one request, redirects included.
inline constexpr std::uint32_t kHttpsTimeLimitMs = 8000;
inline constexpr std::size_t kMaxHttpsBodyBytes = 1024 * 1024;
inline constexpr int kHttpsMaxRedirects = 5;
// Longest wait between two stop tests.
inline constexpr int kHttpsStopTestMs = 40;

// How a request ended. Each failure is told apart so that the user reads
// what happened: an untrusted certificate is not a cable fault.
enum class HttpsOutcome {
    Ok,                      // a response arrived whole: see status and body
    TimedOut,                // no whole response within the time limit
    ResolveFailed,           // the host name did not resolve: a name server's answer
    ConnectFailed,           // the host resolved, but no connection was made
    Canceled,                // the stop test said stop
    TooLarge,                // the body passed kMaxHttpsBodyBytes
    NotHttps,                // the address is not https: never asked
    CertificateUntrusted,    // the server's chain leads to no trusted authority
    CertificateWrongName,    // the certificate is issued to another name
    RedirectNotHttps,        // a redirect led away from https: not followed
    TooManyRedirects,        // more than kHttpsMaxRedirects redirects
    ReceiveFailed,           // the connection broke or TLS failed mid-reply
    TlsHandshakeFailed,      // connected, but no secure connection could be agreed
    TlsVersionUnsupported,   // the server requires TLS 1.2, which this system cannot offer
    ClientCertificateAsked,  // the server asks for a client certificate
    ProxySignInNeeded,       // the proxy refused the request even with the user's logon
    SystemLacksHttps,        // this system's HTTPS library lacks a function: never asked
};

struct HttpsReply {
    HttpsOutcome outcome = HttpsOutcome::ConnectFailed;
    long status = 0;         // the final response's HTTP status (Ok only)
    std::string reason;      // its reason phrase; empty when the server sent none
                             // (HTTP/2 never sends one)
    std::string retryAfter;  // its Retry-After header as sent; empty without one
    // Its Expires and Cache-Control headers as sent (several Cache-Control
    // lines joined with ", "); empty without them. They say how long a
    // bootstrap registry may be kept.
    std::string expires;
    std::string cacheControl;
    std::string contentType;  // its Content-Type as sent; empty without one
    std::string body;         // its body, at most kMaxHttpsBodyBytes
    // The host the failure happened at: the last one asked, a redirect's
    // target included; for a refused redirect, the host that sent it; for
    // ProxySignInNeeded, the proxy. Empty for Ok and Canceled.
    std::string host;
    // SystemLacksHttps only: the system's DLL, and the function it lacks;
    // no function when the DLL itself is not there.
    std::string lackingDll;
    std::string lackingFunction;
};

// Points where tests steer a request. The program leaves them empty.
struct HttpsSeams {
    // A PEM file of certificate authorities to trust besides the system's
    // store: the tests' own CA.
    std::string extraCaFile;
    // Where to connect instead of the host in the URL, as
    // "HOST:PORT:CONNECT-HOST:CONNECT-PORT" entries; HOST keeps naming the
    // certificate that must be presented.
    std::vector<std::string> connectTo;
    // 0: kHttpsTimeLimitMs.
    std::uint32_t timeLimitMs = 0;
};

// The time limit a request runs under: the seams' own, else the default.
// Never 0, which both backends would take for no limit at all.
constexpr std::uint32_t HttpsTimeLimitMs(const HttpsSeams& seams) {
    return seams.timeLimitMs != 0 ? seams.timeLimitMs : kHttpsTimeLimitMs;
}

// GETs url with "Accept: application/rdap+json, application/json;q=0.9".
// isStopped is asked at least
// every kHttpsStopTestMs while the request runs, on the caller's thread.
// Safe to call from several threads at once.
HttpsReply HttpsGet(const std::string& url, const std::function<bool()>& isStopped,
                    const HttpsSeams& seams = {});
