/*
 * Wraps the POSIX and Winsock socket calls behind one set of functions, converting the shared
 * handle type to the native one at each call. A server side opens, binds and listens, then
 * accepts; sends and receives report -1 on failure, and LastCallWouldBlock then sorts a retry from
 * a real error. The waits are built on select, one of them with a second socket that cuts it
 * short. MakeWakePair joins these pieces into a connected loopback pair, which the reset probe
 * also uses.
 */
#include "TestSockets.h"

#include <string>

#ifdef _WIN32
#include <windows.h>
#include <winsock2.h>
#else
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

#ifdef _WIN32
using Native = SOCKET;
using Length = int;
// Winsock raises no signal when the peer has gone, so no flag is needed.
constexpr int kSendFlags = 0;
#else
using Native = int;
using Length = socklen_t;
// A client that has gone must not end the test process with SIGPIPE.
constexpr int kSendFlags = MSG_NOSIGNAL;
#endif

Native ToNative(SocketHandle socket) {
    return static_cast<Native>(socket);
}

const sockaddr* AsSockaddr(const SocketAddress& address) {
    return reinterpret_cast<const sockaddr*>(&address.address);
}

}  // namespace

SocketHandle OpenStreamSocket() {
#ifdef _WIN32
    const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (socket == INVALID_SOCKET) {
        return kNoSocket;
    }
    SetHandleInformation(reinterpret_cast<HANDLE>(socket), HANDLE_FLAG_INHERIT, 0);
    return static_cast<SocketHandle>(socket);
#else
    // Setting close-on-exec in the same call leaves no moment in which another thread could start
    // a program that inherits the socket.
    return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
#endif
}

void CloseSocket(SocketHandle socket) {
    // Accepting kNoSocket lets failure paths, such as the one in MakeWakePair, close handles that
    // were never opened.
    if (socket == kNoSocket) {
        return;
    }
#ifdef _WIN32
    ::closesocket(ToNative(socket));
#else
    ::close(ToNative(socket));
#endif
}

// On POSIX the present flags are read first and O_NONBLOCK is added, so the others survive.
void MakeNonBlocking(SocketHandle socket) {
#ifdef _WIN32
    u_long on = 1;
    ::ioctlsocket(ToNative(socket), static_cast<long>(FIONBIO), &on);
#else
    ::fcntl(ToNative(socket), F_SETFL, ::fcntl(ToNative(socket), F_GETFL) | O_NONBLOCK);
#endif
}

void AllowAddressReuse([[maybe_unused]] SocketHandle socket) {
#ifndef _WIN32
    const int reuse = 1;
    ::setsockopt(ToNative(socket), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
#endif
}

bool BindTo(SocketHandle socket, const SocketAddress& address) {
    return ::bind(ToNative(socket), AsSockaddr(address), static_cast<Length>(address.length)) == 0;
}

bool ListenOn(SocketHandle socket, int backlog) {
    return ::listen(ToNative(socket), backlog) == 0;
}

// The non-inheritance set on the listener is not relied on for the accepted socket; it is set
// again here on both platforms.
SocketHandle AcceptFrom(SocketHandle listener) {
    const Native accepted = ::accept(ToNative(listener), nullptr, nullptr);
#ifdef _WIN32
    if (accepted == INVALID_SOCKET) {
        return kNoSocket;
    }
    SetHandleInformation(reinterpret_cast<HANDLE>(accepted), HANDLE_FLAG_INHERIT, 0);
#else
    if (accepted == -1) {
        return kNoSocket;
    }
    ::fcntl(accepted, F_SETFD, FD_CLOEXEC);
#endif
    return static_cast<SocketHandle>(accepted);
}

bool ConnectTo(SocketHandle socket, const SocketAddress& address) {
    return ::connect(ToNative(socket), AsSockaddr(address), static_cast<Length>(address.length)) ==
           0;
}

// After a bind to port 0 this gives the port the system picked, turned from network to host byte
// order.
std::uint16_t LocalPort(SocketHandle socket) {
    sockaddr_in bound{};
    Length length = sizeof(bound);
    ::getsockname(ToNative(socket), reinterpret_cast<sockaddr*>(&bound), &length);
    return ntohs(bound.sin_port);
}

// May take fewer bytes than asked; the caller sends the rest from the returned count on.
long SendSome(SocketHandle socket, const char* data, std::size_t length) {
#ifdef _WIN32
    return ::send(ToNative(socket), data, static_cast<int>(length), kSendFlags);
#else
    return static_cast<long>(::send(ToNative(socket), data, length, kSendFlags));
#endif
}

// Returns 0 once the peer has closed in order, -1 on failure or when nothing is there yet on a
// non-blocking socket.
long ReceiveSome(SocketHandle socket, char* into, std::size_t capacity) {
#ifdef _WIN32
    return ::recv(ToNative(socket), into, static_cast<int>(capacity), 0);
#else
    return static_cast<long>(::recv(ToNative(socket), into, capacity, 0));
#endif
}

// Ask right after the failed call, before another one overwrites the thread's error code.
bool LastCallWouldBlock() {
#ifdef _WIN32
    return WSAGetLastError() == WSAEWOULDBLOCK;
#else
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
#endif
}

void AbortOnClose(SocketHandle socket) {
    linger abort{};
    abort.l_onoff = 1;
    abort.l_linger = 0;
    ::setsockopt(ToNative(socket), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort),
                 sizeof(abort));
}

bool WaitReadyUnlessStopped(SocketHandle socket, bool forWrite, SocketHandle stop, int timeoutMs) {
    for (;;) {
        // select overwrites the sets, so they are filled anew on each round, as is the limit. 2500
        // ms becomes 2 s and 500000 microseconds.
        fd_set readable;
        fd_set writable;
        FD_ZERO(&readable);
        FD_ZERO(&writable);
        FD_SET(ToNative(stop), &readable);
        FD_SET(ToNative(socket), forWrite ? &writable : &readable);
        timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        // POSIX select wants the highest descriptor plus one; Winsock ignores that argument.
        const Native highest =
            ToNative(socket) > ToNative(stop) ? ToNative(socket) : ToNative(stop);
        const int ready = ::select(static_cast<int>(highest) + 1, &readable, &writable, nullptr,
                                   timeoutMs < 0 ? nullptr : &limit);
#ifndef _WIN32
        if (ready == -1 && errno == EINTR) {
            continue;  // a signal cut the wait short; the time-outs here are generous
        }
#endif
        // Time-out and failure are ruled out before the sets are read. The stop socket is tested
        // first, so it wins when both are ready.
        if (ready <= 0 || FD_ISSET(ToNative(stop), &readable)) {
            return false;
        }
        return FD_ISSET(ToNative(socket), forWrite ? &writable : &readable) != 0;
    }
}

bool IsOpenSocket(SocketHandle socket) {
    int type = 0;
    // Any open socket can answer for its type, so the query fails only when the handle is no
    // usable socket; the type itself is not used.
    Length length = sizeof(type);
    return ::getsockopt(ToNative(socket), SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type),
                        &length) == 0;
}

int ConnectionResetCode() {
#ifdef _WIN32
    return WSAECONNRESET;
#else
    return ECONNRESET;
#endif
}

// An orderly close or a reset also counts as readable, which the reset probe below needs. The
// limit is always passed to select, so there is no endless wait here.
bool WaitReadable(SocketHandle socket, int timeoutMs) {
    for (;;) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(ToNative(socket), &readable);
        timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
        const int ready =
            ::select(static_cast<int>(ToNative(socket)) + 1, &readable, nullptr, nullptr, &limit);
#ifndef _WIN32
        if (ready == -1 && errno == EINTR) {
            continue;
        }
#endif
        return ready > 0;
    }
}

namespace {

bool ResetReachesThePeer() {
    SocketHandle pair[2] = {kNoSocket, kNoSocket};
    if (!MakeWakePair(pair)) {
        return false;
    }
    // The linger setting must come before the close. The other end then reads -1 after a reset but
    // 0 after an orderly close; silence for 5 seconds counts as no reset.
    AbortOnClose(pair[1]);
    CloseSocket(pair[1]);
    char byte = 0;
    const bool reset = WaitReadable(pair[0], 5000) && ReceiveSome(pair[0], &byte, 1) < 0;
    CloseSocket(pair[0]);
    return reset;
}

}  // namespace

bool ConnectionsCanBeReset() {
    // A static local is set up once, even with several threads calling, so later calls reuse the
    // first answer.
    static const bool canReset = ResetReachesThePeer();
    return canReset;
}

// Pass both entries as kNoSocket, as the reset probe does: the failure path closes whatever they
// hold, even if no socket was opened for them.
bool MakeWakePair(SocketHandle (&pair)[2]) {
    AddressList loopback;
    if (ResolveIPv4("127.0.0.1", "0", loopback) != 0 || loopback.empty()) {
        return false;
    }
    const SocketHandle listener = OpenStreamSocket();
    bool made = listener != kNoSocket && BindTo(listener, loopback[0]) && ListenOn(listener, 1);
    if (made) {
        AddressList bound;
        // The listener was bound to port 0, so the address to connect to is resolved again with
        // the port it really got.
        made = ResolveIPv4("127.0.0.1", std::to_string(LocalPort(listener)).c_str(), bound) == 0 &&
               !bound.empty();
        pair[1] = OpenStreamSocket();
        // One thread can connect before it accepts because the listening socket's backlog
        // completes the connection and holds it until then.
        made = made && pair[1] != kNoSocket && ConnectTo(pair[1], bound[0]);
        pair[0] = made ? AcceptFrom(listener) : kNoSocket;
        made = made && pair[0] != kNoSocket;
    }
    // The accepted connection has a socket of its own and outlives the listener.
    CloseSocket(listener);
    if (!made) {
        CloseSocket(pair[0]);
        CloseSocket(pair[1]);
        pair[0] = pair[1] = kNoSocket;
    }
    return made;
}
