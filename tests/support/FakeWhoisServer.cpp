#include "FakeWhoisServer.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "TestSockets.h"

namespace {

constexpr int kForever = -1;
// A client that never ends its request line still gets its script played.
constexpr std::chrono::milliseconds kRequestWait{10000};

int ToMs(std::chrono::milliseconds timeout) {
    return static_cast<int>(timeout.count());
}

// A TCP socket bound to address:port, or kNoSocket.
SocketHandle BindStreamSocket(const std::string& address, std::uint16_t port) {
    const SocketHandle fd = OpenStreamSocket();
    if (fd == kNoSocket) {
        return kNoSocket;
    }
    AllowAddressReuse(fd);
    const SocketAddress target = MakeIPv4Address(address, port);
    if (target.length == 0 || !BindTo(fd, target)) {
        CloseSocket(fd);
        return kNoSocket;
    }
    return fd;
}

}  // namespace

SocketAddress MakeIPv4Address(const std::string& dotted, std::uint16_t port) {
    // A numeric address resolves without asking any name service.
    AddressList resolved;
    if (dotted.empty() ||
        ResolveIPv4(dotted.c_str(), std::to_string(port).c_str(), resolved) != 0 ||
        resolved.empty()) {
        return SocketAddress{};  // length 0: no address
    }
    return resolved.front();
}

std::string ReplyFilePath(const std::string& name) {
    return std::string(TARNBY_REPLIES_DIR) + "/" + name;
}

std::string ReadReplyFile(const std::string& name) {
    std::ifstream file(ReplyFilePath(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

FakeWhoisServer::FakeWhoisServer(ServerScript script, const std::string& address,
                                 std::uint16_t port, RequestLog log)
    : m_script(std::move(script)), m_address(address), m_log(std::move(log)) {
    if (!MakeWakePair(m_stopPair)) {
        return;
    }
    m_listener = BindStreamSocket(address, port);
    if (m_listener == kNoSocket) {
        return;
    }
    if (!ListenOn(m_listener, 64)) {
        CloseSocket(m_listener);
        m_listener = kNoSocket;
        return;
    }
    m_port = LocalPort(m_listener);
    m_acceptor = std::thread(&FakeWhoisServer::AcceptLoop, this);
}

FakeWhoisServer::~FakeWhoisServer() {
    if (m_stopPair[1] != kNoSocket) {
        SendSome(m_stopPair[1], "x", 1);
    }
    if (m_acceptor.joinable()) {
        m_acceptor.join();
    }
    // The acceptor has ended, so no connection thread is added any more.
    for (std::thread& connection : m_connections) {
        connection.join();
    }
    CloseSocket(m_listener);
    for (const SocketHandle fd : m_stopPair) {
        CloseSocket(fd);
    }
}

SocketAddress FakeWhoisServer::Endpoint() const {
    return MakeIPv4Address(m_address, m_port);
}

std::vector<std::string> FakeWhoisServer::Requests() const {
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

bool FakeWhoisServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_requestArrived.wait_for(lock, timeout, [&] { return m_requests.size() >= count; });
}

// Waits until fd is ready. False when the server is being destroyed or the
// time-out passed first.
bool FakeWhoisServer::Wake(SocketHandle fd, WakeFor what, std::chrono::milliseconds timeout) const {
    return WaitReadyUnlessStopped(fd, what == WakeFor::Write, m_stopPair[0], ToMs(timeout));
}

// Waits out a pause; true when the server is being destroyed meanwhile.
bool FakeWhoisServer::StopWithin(std::chrono::milliseconds timeout) const {
    return WaitReadable(m_stopPair[0], ToMs(timeout));
}

void FakeWhoisServer::AcceptLoop() {
    while (Wake(m_listener, WakeFor::Read, std::chrono::milliseconds(kForever))) {
        const SocketHandle connection = AcceptFrom(m_listener);
        if (connection == kNoSocket) {
            continue;
        }
        const std::lock_guard lock(m_mutex);
        m_connections.emplace_back(&FakeWhoisServer::Serve, this, connection);
    }
}

std::string FakeWhoisServer::ReadRequest(SocketHandle connection) const {
    std::string request;
    while (request.find('\n') == std::string::npos &&
           Wake(connection, WakeFor::Read, kRequestWait)) {
        char buffer[4096];
        const long got = ReceiveSome(connection, buffer, sizeof(buffer));
        if (got <= 0) {
            break;
        }
        request.append(buffer, static_cast<std::size_t>(got));
    }
    return request;
}

void FakeWhoisServer::Serve(SocketHandle connection) {
    MakeNonBlocking(connection);
    const std::string request = ReadRequest(connection);
    {
        const std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
    }
    m_requestArrived.notify_all();
    if (m_log) {
        m_log(request);
    }
    Play(connection);
}

void FakeWhoisServer::Play(SocketHandle connection) const {
    // Sends all bytes; false when the client has gone or the server stops.
    const auto sendAll = [&](const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const long n = SendSome(connection, bytes.data() + sent, bytes.size() - sent);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
            } else if (n == -1 && LastCallWouldBlock()) {
                if (!Wake(connection, WakeFor::Write, std::chrono::milliseconds(kForever))) {
                    return false;
                }
            } else {
                return false;
            }
        }
        return true;
    };

    bool open = true;
    for (const ServerStep& step : m_script.Steps()) {
        switch (step.kind) {
            case ServerStep::Kind::Write:
                open = sendAll(step.bytes);
                break;
            case ServerStep::Kind::Pause:
                open = !StopWithin(step.pause);
                break;
            case ServerStep::Kind::Hold:
                // Sends nothing; ends when the client closes or the server stops.
                for (;;) {
                    char discard[512];
                    if (!Wake(connection, WakeFor::Read, std::chrono::milliseconds(kForever)) ||
                        ReceiveSome(connection, discard, sizeof(discard)) <= 0) {
                        break;
                    }
                }
                open = false;
                break;
            case ServerStep::Kind::Endless: {
                // The same stream in sends of a few kilobytes: one send per
                // short chunk makes the server, not the client, the slow side
                // where every send is a round trip (Wine).
                std::string block = step.bytes;
                while (!block.empty() && block.size() < 4096) {
                    block += step.bytes;
                }
                while (sendAll(block)) {
                }
                open = false;
                break;
            }
            case ServerStep::Kind::Reset:
                AbortOnClose(connection);
                open = false;
                break;
        }
        if (!open) {
            break;
        }
    }
    CloseSocket(connection);
}

RefusingPort::RefusingPort() : m_socket(BindStreamSocket("127.0.0.1", 0)) {
    if (m_socket != kNoSocket) {
        m_port = LocalPort(m_socket);
    }
}

RefusingPort::~RefusingPort() {
    CloseSocket(m_socket);
}

SocketAddress RefusingPort::Endpoint() const {
    return MakeIPv4Address("127.0.0.1", m_port);
}

UnansweredPort::UnansweredPort() : m_listener(BindStreamSocket("127.0.0.1", 0)) {
    if (m_listener == kNoSocket || !ListenOn(m_listener, 0)) {
        return;
    }
    m_port = LocalPort(m_listener);
    // With a backlog of 0 one finished handshake fills the accept queue; from
    // then on the kernel drops every new SYN and the connect waits.
    const SocketHandle filler = OpenStreamSocket();
    if (filler != kNoSocket) {
        ConnectTo(filler, Endpoint());
        m_fillers.push_back(filler);
    }
}

UnansweredPort::~UnansweredPort() {
    for (const SocketHandle fd : m_fillers) {
        CloseSocket(fd);
    }
    CloseSocket(m_listener);
}

SocketAddress UnansweredPort::Endpoint() const {
    return MakeIPv4Address("127.0.0.1", m_port);
}
