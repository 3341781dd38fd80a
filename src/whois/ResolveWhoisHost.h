// Name resolution of a whois server.
#pragma once

#include <optional>

#include "platform/core/SocketAddress.h"

inline constexpr char kWhoisPort[] = "43";

// The IPv4 addresses of host for a TCP connection to port (43 in the
// program). On failure writes one line naming the host and the resolver's
// code to standard output and returns nothing.
std::optional<AddressList> ResolveWhoisHost(const char* host, const char* port = kWhoisPort);
