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

enum class HttpsOutcome {
    Ok,             // a response arrived whole: see status and body
    TimedOut,       // no whole response within the time limit
    ConnectFailed,  // name, connection, TLS or certificate failure, bad redirect
    Canceled,       // the stop test said stop
    TooLarge,       // the body passed kMaxHttpsBodyBytes
};

struct HttpsReply {
    HttpsOutcome outcome = HttpsOutcome::ConnectFailed;
    long status = 0;     // the final response's HTTP status (Ok only)
    std::string reason;  // its reason phrase; empty when the server sent none
    std::string body;    // its body, at most kMaxHttpsBodyBytes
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

// GETs url with "Accept: application/rdap+json". isStopped is asked at least
// every kHttpsStopTestMs while the request runs, on the caller's thread.
// Safe to call from several threads at once.
HttpsReply HttpsGet(const std::string& url, const std::function<bool()>& isStopped,
                    const HttpsSeams& seams = {});
