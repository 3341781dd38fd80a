// Points where tests steer an exchange. The program leaves every one empty,
// and an empty seam means the real thing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/HttpsGet.h"
#include "platform/core/SocketAddress.h"

struct ExchangeSeams {
    // Addresses to try for a server name. Empty: ResolveWhoisHost on port 43.
    // Tests send chosen names to their loopback servers.
    std::function<std::optional<AddressList>(const std::string& server)> resolve;

    // The millisecond counter of the time limits. Empty: GetTickCount32.
    std::function<std::uint32_t()> tick;

    // Where the RDAP step's HTTPS requests go (the tests' own CA and server).
    // A test that steers the whois servers (resolve set) but not this gets no
    // RDAP step at all, so no test ever reaches for the real RDAP services.
    std::optional<HttpsSeams> https;

    // Stands in for HttpsGet in the RDAP step, for answers no test server
    // gives on every system. Empty: HttpsGet with `https`.
    std::function<HttpsReply(const std::string& url)> httpsGet;
};
