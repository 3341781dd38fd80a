// A non-blocking TCP socket and the few operations a whois exchange needs.
// Every wait is bounded by the caller's slice, so the caller can test for a
// stop between slices.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/SocketAddress.h"

// The system's socket handle: a descriptor on POSIX, a SOCKET on Windows.
// Both fit this type, and both systems' "no socket" reads as -1 in it.
using SocketHandle = std::intptr_t;
constexpr SocketHandle kNoSocket = -1;

// Owns one socket handle; closes it when destroyed.
class Socket {
  public:
    Socket() = default;
    explicit Socket(SocketHandle fd) : m_fd(fd) {}
    ~Socket() { Close(); }
    Socket(Socket&& other) noexcept : m_fd(other.Release()) {}
    Socket& operator=(Socket&& other) noexcept {
        if (this != &other) {
            Close();
            m_fd = other.Release();
        }
        return *this;
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    SocketHandle Get() const { return m_fd; }  // kNoSocket when closed
    bool IsOpen() const { return m_fd != kNoSocket; }
    SocketHandle Release() {
        const SocketHandle fd = m_fd;
        m_fd = kNoSocket;
        return fd;
    }
    void Close();  // the system's own close

  private:
    SocketHandle m_fd = kNoSocket;
};

// A socket for the address's family, type and protocol, already
// non-blocking. Closed when the system cannot make one.
Socket OpenNonBlockingSocket(const SocketAddress& address);

enum class ConnectProgress {
    Connected,
    Pending,  // not yet: wait again
    Failed,
};

// Starts connecting; Pending means the handshake goes on in the background.
ConnectProgress StartConnect(const Socket& socket, const SocketAddress& address);

// Waits up to sliceMs for a pending connect to finish.
ConnectProgress WaitConnected(const Socket& socket, int sliceMs);

// Sends what the socket takes at once, without raising SIGPIPE when the peer
// has gone. Returns the bytes sent, or -1.
long SendBytes(const Socket& socket, const void* data, std::size_t length);

enum class ReceiveStatus {
    Data,    // bytes arrived
    Closed,  // the peer ended the connection in order
    NoData,  // nothing there yet
    Error,   // a real failure, the system's code in ReceiveResult::error
};

struct ReceiveResult {
    ReceiveStatus status = ReceiveStatus::Error;
    std::size_t bytes = 0;
    int error = 0;
};

// Reads at most capacity bytes without waiting.
ReceiveResult ReceiveBytes(const Socket& socket, char* into, std::size_t capacity);

// Waits up to sliceMs for the socket to have something to read (data, the
// end of the connection or an error). Returns true when it has.
bool WaitReadable(const Socket& socket, int sliceMs);
