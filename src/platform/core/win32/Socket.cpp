#include "platform/core/Socket.h"

#include <winsock2.h>

namespace {

SOCKET Native(SocketHandle handle) {
    return static_cast<SOCKET>(handle);
}

// select on one socket for at most sliceMs. Returns 1 when the socket is
// ready (or in error, for a connect), 0 when the slice passed, -1 on failure.
int SelectOne(const Socket& socket, bool forWrite, int sliceMs) {
    fd_set ready;
    fd_set failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(Native(socket.Get()), &ready);
    FD_SET(Native(socket.Get()), &failed);
    timeval limit{sliceMs / 1000, (sliceMs % 1000) * 1000};
    // Winsock ignores the first argument; a refused connect shows in the
    // exception set, not the write set.
    return ::select(0, forWrite ? nullptr : &ready, forWrite ? &ready : nullptr, &failed, &limit);
}

}  // namespace

void Socket::Close() {
    if (m_fd != kNoSocket) {
        ::closesocket(Native(m_fd));
        m_fd = kNoSocket;
    }
}

Socket OpenNonBlockingSocket(const SocketAddress& address) {
    const SOCKET handle = ::socket(address.family, address.socketType, address.protocol);
    if (handle == INVALID_SOCKET) {
        return Socket();
    }
    // Handles of sockets are not inherited by programs this one starts.
    SetHandleInformation(reinterpret_cast<HANDLE>(handle), HANDLE_FLAG_INHERIT, 0);
    u_long nonBlocking = 1;
    if (::ioctlsocket(handle, static_cast<long>(FIONBIO), &nonBlocking) != 0) {
        ::closesocket(handle);
        return Socket();
    }
    return Socket(static_cast<SocketHandle>(handle));
}

ConnectProgress StartConnect(const Socket& socket, const SocketAddress& address) {
    if (!socket.IsOpen()) {
        return ConnectProgress::Failed;
    }
    const auto* target = reinterpret_cast<const sockaddr*>(&address.address);
    if (::connect(Native(socket.Get()), target, static_cast<int>(address.length)) == 0) {
        return ConnectProgress::Connected;
    }
    const int error = WSAGetLastError();
    if (error == WSAEWOULDBLOCK || error == WSAEINPROGRESS) {
        return ConnectProgress::Pending;
    }
    return ConnectProgress::Failed;
}

ConnectProgress WaitConnected(const Socket& socket, int sliceMs) {
    const int ready = SelectOne(socket, true, sliceMs);
    if (ready == 0) {
        return ConnectProgress::Pending;
    }
    if (ready < 0) {
        return ConnectProgress::Failed;
    }
    // Writable or in error: the handshake is over either way, SO_ERROR says how.
    int error = 0;
    int length = sizeof(error);
    if (::getsockopt(Native(socket.Get()), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error),
                     &length) != 0 ||
        error != 0) {
        return ConnectProgress::Failed;
    }
    return ConnectProgress::Connected;
}

long SendBytes(const Socket& socket, const void* data, std::size_t length) {
    // Winsock raises no signal when the peer has gone; a send then fails.
    const int sent =
        ::send(Native(socket.Get()), static_cast<const char*>(data), static_cast<int>(length), 0);
    return sent == SOCKET_ERROR ? -1L : static_cast<long>(sent);
}

ReceiveResult ReceiveBytes(const Socket& socket, char* into, std::size_t capacity) {
    const int got = ::recv(Native(socket.Get()), into, static_cast<int>(capacity), 0);
    if (got > 0) {
        return {ReceiveStatus::Data, static_cast<std::size_t>(got), 0};
    }
    if (got == 0) {
        return {ReceiveStatus::Closed, 0, 0};
    }
    const int error = WSAGetLastError();
    if (error == WSAEWOULDBLOCK) {
        return {ReceiveStatus::NoData, 0, 0};
    }
    return {ReceiveStatus::Error, 0, error};
}

bool WaitReadable(const Socket& socket, int sliceMs) {
    return SelectOne(socket, false, sliceMs) != 0;
}
