// Keeps the system's socket library started for as long as it lives. Every
// thread that uses sockets holds one: Windows needs Winsock started (and
// counts starts and clean-ups), POSIX needs nothing.
#pragma once

class NetworkSession {
  public:
    NetworkSession();
    ~NetworkSession();
    NetworkSession(const NetworkSession&) = delete;
    NetworkSession& operator=(const NetworkSession&) = delete;

    // False when the socket library could not be started; sockets then fail.
    bool IsStarted() const { return m_started; }

  private:
    bool m_started = false;
};
