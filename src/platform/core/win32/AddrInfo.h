// The system's resolver (getaddrinfo and its list) for the shared resolver
// code in SocketAddress.cpp. Needs Windows XP's Winsock 2.
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>
