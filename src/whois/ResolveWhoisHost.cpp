/*
 * Turns a host name into IPv4 addresses; a resolver failure becomes one flushed output line and an
 * empty result.
 */
#include "whois/ResolveWhoisHost.h"

#include <cstdio>

std::optional<AddressList> ResolveWhoisHost(const char* host, const char* port) {
    AddressList addresses;
    const int code = ResolveIPv4(host, port, addresses);
    if (code != 0) {
        std::printf("Invalid address %s, getaddrinfo() failed with error code %d\n", host, code);
        std::fflush(stdout);
        return std::nullopt;
    }
    return addresses;
}
