// Name resolution through getaddrinfo, which both systems offer alike; the
// folder of the system's own (posix/ or win32/) supplies its header.
#include "platform/core/SocketAddress.h"

#include <cstring>
#include <memory>

#include "AddrInfo.h"

namespace {

struct AddrInfoDeleter {
    void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

}  // namespace

int ResolveIPv4(const char* host, const char* service, AddressList& out) {
    out.clear();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Without a socket type the resolver lists each address once per type
    // (stream, datagram, raw), and a datagram "connect" would succeed
    // without a server.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* raw = nullptr;
    const int code = getaddrinfo(host, service, &hints, &raw);
    if (code != 0) {
        return code;
    }
    const std::unique_ptr<addrinfo, AddrInfoDeleter> list(raw);
    for (const addrinfo* entry = list.get(); entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_addrlen > sizeof(SocketAddressBytes)) {
            continue;
        }
        SocketAddress address;
        address.family = entry->ai_family;
        address.socketType = entry->ai_socktype;
        address.protocol = entry->ai_protocol;
        std::memcpy(&address.address, entry->ai_addr, entry->ai_addrlen);
        address.length = static_cast<std::uint32_t>(entry->ai_addrlen);
        out.push_back(address);
    }
    return 0;
}
