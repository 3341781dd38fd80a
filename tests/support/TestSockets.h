// The few blocking-style socket calls the fake servers make, the same on
// POSIX and Winsock. The program's own sockets go through platform/core;
// these are the servers' side.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/Socket.h"
#include "platform/core/SocketAddress.h"

// A TCP socket that programs started from this one do not inherit, or kNoSocket.
SocketHandle OpenStreamSocket();
void CloseSocket(SocketHandle socket);
void MakeNonBlocking(SocketHandle socket);
// A port in TIME_WAIT can be bound again at once (POSIX only: on Windows the
// same option would let another program take a port in use).
void AllowAddressReuse(SocketHandle socket);
bool BindTo(SocketHandle socket, const SocketAddress& address);
bool ListenOn(SocketHandle socket, int backlog);
SocketHandle AcceptFrom(SocketHandle listener);  // kNoSocket when none
bool ConnectTo(SocketHandle socket, const SocketAddress& address);
std::uint16_t LocalPort(SocketHandle socket);

// -1 on failure; LastCallWouldBlock tells a full or empty buffer (or a cut
// by a signal) from a real failure.
long SendSome(SocketHandle socket, const char* data, std::size_t length);
long ReceiveSome(SocketHandle socket, char* into, std::size_t capacity);
bool LastCallWouldBlock();

// Closing then resets the connection instead of ending it in order.
void AbortOnClose(SocketHandle socket);

// Waits until `socket` is ready for reading (or writing, with forWrite) or
// `stop` is readable, at most timeoutMs (-1: no limit). Returns true when
// `socket` is ready and `stop` is not.
bool WaitReadyUnlessStopped(SocketHandle socket, bool forWrite, SocketHandle stop, int timeoutMs);

// True while the handle names an open socket.
bool IsOpenSocket(SocketHandle socket);

// The system's code for a connection the peer reset (ECONNRESET, WSAECONNRESET).
int ConnectionResetCode();

// Whether a zero-linger close resets the connection here. Wine closes such a
// socket in order all the same, so the reset cases cannot be staged there.
// Tried once, on loopback.
bool ConnectionsCanBeReset();

// Waits up to timeoutMs for the socket to be readable; true when it is.
bool WaitReadable(SocketHandle socket, int timeoutMs);

// A connected loopback pair: bytes written to [1] make [0] readable. False
// when it cannot be made.
bool MakeWakePair(SocketHandle (&pair)[2]);
