// The system's resolver (getaddrinfo and its list) for the shared resolver
// code in SocketAddress.cpp.
#pragma once

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
