/*
 * Drives a non-blocking socket in short waits. StartConnect begins the handshake; while the answer
 * is Pending, WaitConnected is called again until it says Connected or Failed. Calls that a signal
 * cuts short are repeated, except connect, whose handshake runs on by itself.
 */
#include "platform/core/Socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

// A socket handle is a file descriptor here.
int Descriptor(SocketHandle handle) {
    return static_cast<int>(handle);
}

}  // namespace

void Socket::Close() {
    if (m_fd != kNoSocket) {
        ::close(Descriptor(m_fd));
        // Makes a second Close do nothing; the system may have given the old number to another
        // descriptor by then.
        m_fd = kNoSocket;
    }
}

Socket OpenNonBlockingSocket(const SocketAddress& address) {
    return Socket(::socket(address.family, address.socketType | SOCK_NONBLOCK | SOCK_CLOEXEC,
                           address.protocol));
}

namespace {

// poll on one descriptor, retried when a signal cuts it short. Returns the
// revents seen, 0 when the slice passed, -1 on failure.
int PollOne(SocketHandle fd, short events, int sliceMs) {
    pollfd entry{Descriptor(fd), events, 0};
    int ready = 0;
    do {
        // Each retry waits the whole slice again: a signal 60 ms into a 100 ms slice makes it up
        // to 160 ms.
        ready = ::poll(&entry, 1, sliceMs);
    } while (ready == -1 && errno == EINTR);
    if (ready <= 0) {
        return ready;
    }
    return entry.revents;
}

}  // namespace

ConnectProgress StartConnect(const Socket& socket, const SocketAddress& address) {
    if (!socket.IsOpen()) {
        return ConnectProgress::Failed;
    }
    const auto* target = reinterpret_cast<const sockaddr*>(&address.address);
    if (::connect(Descriptor(socket.Get()), target, address.length) == 0) {
        return ConnectProgress::Connected;
    }
    // EINTR on a non-blocking connect also leaves the handshake running.
    if (errno == EINPROGRESS || errno == EINTR) {
        return ConnectProgress::Pending;
    }
    return ConnectProgress::Failed;
}

ConnectProgress WaitConnected(const Socket& socket, int sliceMs) {
    const int revents = PollOne(socket.Get(), POLLOUT, sliceMs);
    if (revents == 0) {
        return ConnectProgress::Pending;
    }
    if (revents < 0) {
        return ConnectProgress::Failed;
    }
    // Writable or in error: the handshake is over either way, SO_ERROR says how.
    int error = 0;
    socklen_t length = sizeof(error);
    if (::getsockopt(Descriptor(socket.Get()), SOL_SOCKET, SO_ERROR, &error, &length) != 0 ||
        error != 0) {
        return ConnectProgress::Failed;
    }
    return ConnectProgress::Connected;
}

long SendBytes(const Socket& socket, const void* data, std::size_t length) {
    ssize_t sent = 0;
    do {
        // Without MSG_NOSIGNAL, sending to a peer that has closed would raise SIGPIPE, which ends
        // the process by default.
        sent = ::send(Descriptor(socket.Get()), data, length, MSG_NOSIGNAL);
    } while (sent == -1 && errno == EINTR);
    // May be less than length: after 1000 of 4000 bytes, the caller still has 3000 to send.
    return static_cast<long>(sent);
}

ReceiveResult ReceiveBytes(const Socket& socket, char* into, std::size_t capacity) {
    ssize_t got = 0;
    do {
        got = ::recv(Descriptor(socket.Get()), into, capacity, 0);
    } while (got == -1 && errno == EINTR);
    if (got > 0) {
        return {ReceiveStatus::Data, static_cast<std::size_t>(got), 0};
    }
    // A capacity of 0 would also end here and look like a closed connection.
    if (got == 0) {
        return {ReceiveStatus::Closed, 0, 0};
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
        return {ReceiveStatus::NoData, 0, 0};
    }
    return {ReceiveStatus::Error, 0, errno};
}

bool WaitReadable(const Socket& socket, int sliceMs) {
    // A poll failure or a hang-up counts as readable too, so a ReceiveBytes that follows can tell
    // what happened.
    return PollOne(socket.Get(), POLLIN, sliceMs) != 0;
}
