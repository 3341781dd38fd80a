// A non-blocking TCP socket and the few operations a whois exchange needs.
// Every wait is bounded by the caller's slice, so the caller can test for a
// stop between slices.
#pragma once

#include <cstddef>

#include "platform/core/SocketAddress.h"

// Owns one socket descriptor; closes it when destroyed.
class Socket {
  public:
    Socket() = default;
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket() { Close(); }
    Socket(Socket&& other) noexcept : m_fd(other.Release()) {}
    Socket& operator=(Socket&& other) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int Get() const { return m_fd; }  // -1 when closed
    bool IsOpen() const { return m_fd != -1; }
    int Release();
    void Close();

  private:
    int m_fd = -1;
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
    Error,   // a real failure, errno-style code in ReceiveResult::error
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
