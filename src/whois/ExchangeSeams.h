// Points where tests steer an exchange. The program leaves every one empty,
// and an empty seam means the real thing.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/SocketAddress.h"

struct ExchangeSeams {
    // Addresses to try for a server name. Empty: ResolveWhoisHost on port 43.
    // Tests send chosen names to their loopback servers.
    std::function<std::optional<AddressList>(const std::string& server)> resolve;

    // The millisecond counter of the time limits. Empty: GetTickCount32.
    std::function<std::uint32_t()> tick;
};
