#include "platform/core/NetworkSession.h"

#include <winsock2.h>

// Winsock counts its starts: each session's WSACleanup undoes only its own
// WSAStartup, so sessions on several threads do not disturb each other.
NetworkSession::NetworkSession() {
    WSADATA data{};
    m_started = WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

NetworkSession::~NetworkSession() {
    if (m_started) {
        WSACleanup();
    }
}
