#include "FakeWhoisServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

constexpr int kForever = -1;
// A client that never ends its request line still gets its script played.
constexpr std::chrono::milliseconds kRequestWait{10000};

int ToMs(std::chrono::milliseconds timeout) {
    return static_cast<int>(timeout.count());
}

void SetNonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

std::uint16_t BoundPort(int fd) {
    sockaddr_in bound{};
    socklen_t length = sizeof(bound);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    return ntohs(bound.sin_port);
}

// A TCP socket bound to address:port, or -1.
int BindStreamSocket(const std::string& address, std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd == -1) {
        return -1;
    }
    const int reuse = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    const SocketAddress target = MakeIPv4Address(address, port);
    if (target.length == 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&target.address), target.length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

SocketAddress MakeIPv4Address(const std::string& dotted, std::uint16_t port) {
    SocketAddress result;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (::inet_pton(AF_INET, dotted.c_str(), &address.sin_addr) != 1) {
        return result;  // length 0: no address
    }
    result.family = AF_INET;
    result.socketType = SOCK_STREAM;
    result.protocol = IPPROTO_TCP;
    std::memcpy(&result.address, &address, sizeof(address));
    result.length = sizeof(address);
    return result;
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
    if (::pipe2(m_stopPipe, O_CLOEXEC) != 0) {
        return;
    }
    m_listener = BindStreamSocket(address, port);
    if (m_listener == -1) {
        return;
    }
    if (::listen(m_listener, 64) != 0) {
        ::close(m_listener);
        m_listener = -1;
        return;
    }
    m_port = BoundPort(m_listener);
    m_acceptor = std::thread(&FakeWhoisServer::AcceptLoop, this);
}

FakeWhoisServer::~FakeWhoisServer() {
    if (m_stopPipe[1] != -1) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_stopPipe[1], &stop, 1);
    }
    if (m_acceptor.joinable()) {
        m_acceptor.join();
    }
    // The acceptor has ended, so no connection thread is added any more.
    for (std::thread& connection : m_connections) {
        connection.join();
    }
    if (m_listener != -1) {
        ::close(m_listener);
    }
    for (const int fd : m_stopPipe) {
        if (fd != -1) {
            ::close(fd);
        }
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

// Waits until fd is ready for events. False when the server is being
// destroyed or the time-out passed first.
bool FakeWhoisServer::Wake(int fd, short events, std::chrono::milliseconds timeout) const {
    pollfd entries[2] = {{fd, events, 0}, {m_stopPipe[0], POLLIN, 0}};
    int ready = 0;
    do {
        ready = ::poll(entries, 2, ToMs(timeout));
    } while (ready == -1 && errno == EINTR);
    return ready > 0 && entries[1].revents == 0 && entries[0].revents != 0;
}

void FakeWhoisServer::AcceptLoop() {
    while (Wake(m_listener, POLLIN, std::chrono::milliseconds(kForever))) {
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection == -1) {
            continue;
        }
        const std::lock_guard lock(m_mutex);
        m_connections.emplace_back(&FakeWhoisServer::Serve, this, connection);
    }
}

std::string FakeWhoisServer::ReadRequest(int connection) const {
    std::string request;
    while (request.find('\n') == std::string::npos && Wake(connection, POLLIN, kRequestWait)) {
        char buffer[4096];
        const ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
        if (got <= 0) {
            break;
        }
        request.append(buffer, static_cast<std::size_t>(got));
    }
    return request;
}

void FakeWhoisServer::Serve(int connection) {
    SetNonBlocking(connection);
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

void FakeWhoisServer::Play(int connection) const {
    // Sends all bytes; false when the client has gone or the server stops.
    const auto sendAll = [&](const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n =
                ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
            } else if (n == -1 && (errno == EAGAIN || errno == EINTR)) {
                if (!Wake(connection, POLLOUT, std::chrono::milliseconds(kForever))) {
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
            case ServerStep::Kind::Pause: {
                pollfd stop{m_stopPipe[0], POLLIN, 0};
                open = ::poll(&stop, 1, ToMs(step.pause)) == 0;
                break;
            }
            case ServerStep::Kind::Hold:
                // Sends nothing; ends when the client closes or the server stops.
                for (;;) {
                    char discard[512];
                    if (!Wake(connection, POLLIN, std::chrono::milliseconds(kForever)) ||
                        ::recv(connection, discard, sizeof(discard), 0) <= 0) {
                        break;
                    }
                }
                open = false;
                break;
            case ServerStep::Kind::Endless:
                while (sendAll(step.bytes)) {
                }
                open = false;
                break;
            case ServerStep::Kind::Reset: {
                const linger abort{1, 0};
                ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof(abort));
                open = false;
                break;
            }
        }
        if (!open) {
            break;
        }
    }
    ::close(connection);
}

RefusingPort::RefusingPort() : m_socket(BindStreamSocket("127.0.0.1", 0)) {
    if (m_socket != -1) {
        m_port = BoundPort(m_socket);
    }
}

RefusingPort::~RefusingPort() {
    if (m_socket != -1) {
        ::close(m_socket);
    }
}

SocketAddress RefusingPort::Endpoint() const {
    return MakeIPv4Address("127.0.0.1", m_port);
}

UnansweredPort::UnansweredPort() : m_listener(BindStreamSocket("127.0.0.1", 0)) {
    if (m_listener == -1 || ::listen(m_listener, 0) != 0) {
        return;
    }
    m_port = BoundPort(m_listener);
    // With a backlog of 0 one finished handshake fills the accept queue; from
    // then on the kernel drops every new SYN and the connect waits.
    const SocketAddress target = Endpoint();
    const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (filler != -1) {
        ::connect(filler, reinterpret_cast<const sockaddr*>(&target.address), target.length);
        m_fillers.push_back(filler);
    }
}

UnansweredPort::~UnansweredPort() {
    for (const int fd : m_fillers) {
        ::close(fd);
    }
    if (m_listener != -1) {
        ::close(m_listener);
    }
}

SocketAddress UnansweredPort::Endpoint() const {
    return MakeIPv4Address("127.0.0.1", m_port);
}
