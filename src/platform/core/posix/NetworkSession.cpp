#include "platform/core/NetworkSession.h"

// POSIX sockets need no start.
NetworkSession::NetworkSession() : m_started(true) {}

NetworkSession::~NetworkSession() = default;
