// A scriptable whois server on a loopback address, for tests and for the
// fake_whoisd program. It accepts connections, reads each request line,
// records its exact bytes and plays its script; connections are served side
// by side. Destroying the server ends every connection at once.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ServerScript.h"
#include "platform/core/NetworkSession.h"
#include "platform/core/Socket.h"
#include "platform/core/SocketAddress.h"

class FakeWhoisServer {
  public:
    // Called with each request as it arrives, on the server's threads.
    using RequestLog = std::function<void(const std::string& request)>;

    // Listens on address:port; port 0 picks a free ephemeral port. Check
    // IsListening() (a test can simply ASSERT it).
    explicit FakeWhoisServer(ServerScript script, const std::string& address = "127.0.0.1",
                             std::uint16_t port = 0, RequestLog log = {});
    ~FakeWhoisServer();
    FakeWhoisServer(const FakeWhoisServer&) = delete;
    FakeWhoisServer& operator=(const FakeWhoisServer&) = delete;

    bool IsListening() const { return m_listener != kNoSocket; }
    const std::string& Address() const { return m_address; }
    std::uint16_t Port() const { return m_port; }
    std::string PortText() const { return std::to_string(m_port); }
    SocketAddress Endpoint() const;  // what a client connects to

    // The bytes of each request received so far, one per connection, in
    // order of arrival. A request ends with its line feed, or where the
    // client stopped sending.
    std::vector<std::string> Requests() const;

    // Waits until at least count requests have arrived. False on time-out.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

  private:
    void AcceptLoop();
    enum class WakeFor { Read, Write };

    void Serve(SocketHandle connection);
    std::string ReadRequest(SocketHandle connection) const;
    void Play(SocketHandle connection) const;
    bool Wake(SocketHandle fd, WakeFor what, std::chrono::milliseconds timeout) const;
    bool StopWithin(std::chrono::milliseconds timeout) const;

    NetworkSession m_network;  // first: sockets need it from start to end
    ServerScript m_script;
    std::string m_address;
    std::uint16_t m_port = 0;
    RequestLog m_log;
    SocketHandle m_listener = kNoSocket;
    // A connected loopback pair: the reading end becomes readable once the
    // server is being destroyed. (A pair of sockets, as select waits on
    // sockets alone on some systems.)
    SocketHandle m_stopPair[2] = {kNoSocket, kNoSocket};

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_requestArrived;
    std::vector<std::string> m_requests;
    std::vector<std::thread> m_connections;
    std::thread m_acceptor;
};

// A loopback port that refuses every connection: bound, so no one else takes
// it, but not listening.
class RefusingPort {
  public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    SocketAddress Endpoint() const;
    std::uint16_t Port() const { return m_port; }

  private:
    NetworkSession m_network;
    SocketHandle m_socket = kNoSocket;
    std::uint16_t m_port = 0;
};

// A loopback port whose connects never complete: its listener's accept queue
// is kept full, so the kernel drops new handshakes, like an address that
// does not answer.
class UnansweredPort {
  public:
    UnansweredPort();
    ~UnansweredPort();
    UnansweredPort(const UnansweredPort&) = delete;
    UnansweredPort& operator=(const UnansweredPort&) = delete;
    SocketAddress Endpoint() const;
    std::uint16_t Port() const { return m_port; }

  private:
    NetworkSession m_network;
    SocketHandle m_listener = kNoSocket;
    std::vector<SocketHandle> m_fillers;
    std::uint16_t m_port = 0;
};

// An IPv4 stream address, as the resolver would give it.
SocketAddress MakeIPv4Address(const std::string& dotted, std::uint16_t port);

// Where a real reply kept under tests/support/replies is, and its bytes.
std::string ReplyFilePath(const std::string& name);
std::string ReadReplyFile(const std::string& name);
