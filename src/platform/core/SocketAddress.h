// Name resolution for stream connections, IPv4 only.
#pragma once

#include <cstdint>
#include <vector>

// Room for any socket address the system hands out, aligned like one. The
// bytes are the system's own sockaddr; only the platform code reads them.
struct alignas(8) SocketAddressBytes {
    unsigned char bytes[128];
};

// One address to try, with what socket() needs to reach it.
struct SocketAddress {
    int family = 0;
    int socketType = 0;
    int protocol = 0;
    SocketAddressBytes address{};
    std::uint32_t length = 0;  // bytes of `address` in use
};

// Addresses in the resolver's order. A plain vector, so the list frees itself
// and tests can build one by hand.
using AddressList = std::vector<SocketAddress>;

// Resolves host and service to the host's IPv4 addresses for a TCP stream.
// Returns 0 and fills out, or the non-zero getaddrinfo code and leaves out
// empty.
int ResolveIPv4(const char* host, const char* service, AddressList& out);
