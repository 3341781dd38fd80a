// HttpsGet on Linux goes through the proxy the desktop is set to, as libproxy
// reads it; here the environment's setting (the one libproxy reads on any
// desktop), pointing at the tests' own HTTPS server, which also serves as a
// CONNECT proxy. And a decision libproxy cannot make (a PAC server that never
// answers) neither holds up a stop nor the request for long.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "CaseName.h"
#include "DesktopProxy.h"
#include "FakeHttpsServer.h"
#include "FakeWhoisServer.h"
#include "platform/core/HttpsGet.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr char kHost[] = "rdap.test.example";
const auto kNeverStop = [] { return false; };

// The proxy variables libproxy reads, set for one test and restored after.
class ProxyEnvironment {
  public:
    explicit ProxyEnvironment(const std::map<std::string, std::string>& values) {
        for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "no_proxy", "HTTP_PROXY",
                                 "HTTPS_PROXY", "ALL_PROXY", "NO_PROXY"}) {
            const char* old = std::getenv(name);
            m_saved[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
            const auto value = values.find(name);
            if (value != values.end()) {
                setenv(name, value->second.c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }
    ~ProxyEnvironment() {
        for (const auto& [name, value] : m_saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    ProxyEnvironment(const ProxyEnvironment&) = delete;
    ProxyEnvironment& operator=(const ProxyEnvironment&) = delete;

  private:
    std::map<std::string, std::optional<std::string>> m_saved;
};

FakeHttpsServer::Options ServerOptions() {
    FakeHttpsServer::Options options;
    options.routes = {"/domain/google.com=file:verisign-domain-google.com.json"};
    return options;
}

class HttpsDesktopProxy : public testing::Test {
  protected:
    static void SetUpTestSuite() { server = new FakeHttpsServer(ServerOptions()); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server->IsReady()) << server->Problem(); }

    static std::string ServerAsProxy() {
        return "http://127.0.0.1:" + std::to_string(server->Port());
    }
    // The server's CA alone: without a proxy, kHost resolves nowhere.
    static HttpsSeams TrustOnly() {
        HttpsSeams seams;
        seams.extraCaFile = server->CaFile();
        return seams;
    }
    static std::string Url() { return std::string("https://") + kHost + "/domain/google.com"; }

    static FakeHttpsServer* server;
};

FakeHttpsServer* HttpsDesktopProxy::server = nullptr;

class EnvironmentProxy : public HttpsDesktopProxy,
                         public testing::WithParamInterface<const char*> {};

// The request reaches the server only through the proxy's tunnel: without
// it, the name resolves nowhere.
TEST_P(EnvironmentProxy, CarriesTheRequest) {
    const ProxyEnvironment environment({{GetParam(), ServerAsProxy()}});
    const std::size_t tunnelsBefore = server->Tunnels().size();
    const HttpsReply reply = HttpsGet(Url(), kNeverStop, TrustOnly());
    ASSERT_EQ(reply.outcome, HttpsOutcome::Ok) << reply.host;
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, ReadRdapReplyFile("verisign-domain-google.com.json"));
    const std::vector<std::string> tunnels = server->Tunnels();
    ASSERT_EQ(tunnels.size(), tunnelsBefore + 1);
    EXPECT_EQ(tunnels.back(), std::string("CONNECT ") + kHost + ":443");
}

// libproxy takes the http proxy for https too when no https proxy is set,
// as desktops do; libcurl alone would not, so this row shows whose decision
// the request follows.
INSTANTIATE_TEST_SUITE_P(HttpsGet, EnvironmentProxy, testing::Values("https_proxy", "http_proxy"),
                         [](const testing::TestParamInfo<const char*>& row) {
                             return std::string(row.param).substr(0, row.param[4] == 's' ? 5 : 4);
                         });

// libproxy's answer is the only one: a host its no_proxy names goes direct,
// and curl does not bring the environment's proxy back on its own.
TEST_F(HttpsDesktopProxy, HostTheSettingsExemptGoesDirect) {
    const RefusingPort refusing;
    const ProxyEnvironment environment(
        {{"https_proxy", "http://127.0.0.1:" + std::to_string(refusing.Port())},
         {"no_proxy", kHost}});
    const std::size_t tunnelsBefore = server->Tunnels().size();
    const HttpsReply reply = HttpsGet(Url(), kNeverStop, server->Seams({kHost}));
    EXPECT_EQ(reply.outcome, HttpsOutcome::Ok) << reply.host;
    EXPECT_EQ(server->Tunnels().size(), tunnelsBefore);
}

struct ProxyFailureCase {
    const char* name;
    std::string reply;  // what the proxy answers the CONNECT; empty: it refuses the connection
    HttpsOutcome outcome;
};

class ProxyFailure : public HttpsDesktopProxy,
                     public testing::WithParamInterface<ProxyFailureCase> {};

// A failure at the proxy is reported at the proxy, not at the server it was
// to reach.
TEST_P(ProxyFailure, IsReportedAtTheProxy) {
    const ProxyFailureCase& c = GetParam();
    const RefusingPort refusing;
    const FakeWhoisServer answering(ServerScript::Reply(c.reply));
    const std::uint16_t port = c.reply.empty() ? refusing.Port() : answering.Port();
    const ProxyEnvironment environment(
        {{"https_proxy", "http://127.0.0.1:" + std::to_string(port)}});
    const HttpsReply reply = HttpsGet(Url(), kNeverStop, TrustOnly());
    EXPECT_EQ(reply.outcome, c.outcome);
    EXPECT_EQ(reply.host, "127.0.0.1");
    EXPECT_TRUE(reply.body.empty());
}

INSTANTIATE_TEST_SUITE_P(
    HttpsGet, ProxyFailure,
    testing::Values(
        ProxyFailureCase{"Refused", "", HttpsOutcome::ConnectFailed},
        ProxyFailureCase{"WantsASignIn",
                         "HTTP/1.1 407 Proxy Authentication Required\r\n"
                         "Proxy-Authenticate: Basic realm=\"office\"\r\nContent-Length: 0\r\n\r\n",
                         HttpsOutcome::ProxySignInNeeded},
        ProxyFailureCase{"ForbidsTheTunnel", "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n",
                         HttpsOutcome::ConnectFailed}),
    CaseName());

// A PAC script whose server accepts and never answers: libproxy waits for it
// without end.
std::string StalledPacSetting(const FakeWhoisServer& silent) {
    return "pac+http://127.0.0.1:" + silent.PortText() + "/proxy.pac";
}

TEST_F(HttpsDesktopProxy, StopEndsTheRequestWhileTheProxyIsDecided) {
    const FakeWhoisServer silent(ServerScript::Silent());
    const ProxyEnvironment environment({{"https_proxy", StalledPacSetting(silent)}});
    const Clock::time_point start = Clock::now();
    Clock::time_point stoppedAt{};
    int asked = 0;
    const auto isStopped = [&] {
        ++asked;
        // Once libproxy is surely waiting for the script.
        if (stoppedAt == Clock::time_point{} && !silent.Requests().empty() &&
            Clock::now() - start > 300ms) {
            stoppedAt = Clock::now();
        }
        return stoppedAt != Clock::time_point{};
    };
    const HttpsReply reply = HttpsGet(Url(), isStopped, server->Seams({kHost}));
    const Clock::time_point end = Clock::now();
    EXPECT_EQ(reply.outcome, HttpsOutcome::Canceled);
    ASSERT_NE(stoppedAt, Clock::time_point{});
    EXPECT_LT(end - stoppedAt, 1s);
    ASSERT_GT(asked, 0);
    EXPECT_LT((stoppedAt - start) / asked, 200ms) << asked << " stop tests";
}

// Undecided in its time (half the request's), the request goes direct and
// still has time to be answered.
TEST_F(HttpsDesktopProxy, UndecidedProxyGivesWayToADirectRequest) {
    const FakeWhoisServer silent(ServerScript::Silent());
    const ProxyEnvironment environment({{"https_proxy", StalledPacSetting(silent)}});
    HttpsSeams seams = server->Seams({kHost});
    seams.timeLimitMs = 4000;
    const std::size_t tunnelsBefore = server->Tunnels().size();
    const HttpsReply reply = HttpsGet(Url(), kNeverStop, seams);
    EXPECT_EQ(reply.outcome, HttpsOutcome::Ok) << reply.host;
    EXPECT_FALSE(silent.Requests().empty());  // libproxy did ask for the script
    EXPECT_EQ(server->Tunnels().size(), tunnelsBefore);
}

// A PAC server that takes connections and never answers: a socket that
// listens and accepts none, so the kernel completes each connection and the
// test's process holds no thread or descriptor for the server's side.
class UnansweringPort {
  public:
    UnansweringPort() {
        m_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        auto* const raw = reinterpret_cast<sockaddr*>(&address);
        if (m_fd < 0 || bind(m_fd, raw, length) != 0 || listen(m_fd, 256) != 0 ||
            getsockname(m_fd, raw, &length) != 0) {
            return;
        }
        m_port = ntohs(address.sin_port);
    }
    ~UnansweringPort() {
        if (m_fd >= 0) close(m_fd);
    }
    UnansweringPort(const UnansweringPort&) = delete;
    UnansweringPort& operator=(const UnansweringPort&) = delete;

    std::uint16_t Port() const { return m_port; }

  private:
    int m_fd = -1;
    std::uint16_t m_port = 0;
};

std::size_t EntriesIn(const char* folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++count;
    }
    return count;
}

// Decisions stuck on a silent PAC server hold a bounded number of threads
// and descriptors however many requests come: one decision for each URL's
// scheme, host and port, reused while it runs, on a bounded set of threads.
// Each request still gives up within its own wait.
TEST(DesktopProxyDecisions, SilentPacServerHoldsABoundedNumberOfThreadsAndDescriptors) {
    const UnansweringPort pac;
    ASSERT_NE(pac.Port(), 0);
    const ProxyEnvironment environment(
        {{"https_proxy", "pac+http://127.0.0.1:" + std::to_string(pac.Port()) + "/proxy.pac"}});
    // A sanitizer's runtime starts a thread of its own with the first one.
    std::thread([] {}).join();
    const std::size_t threadsBefore = EntriesIn("/proc/self/task");
    const std::size_t descriptorsBefore = EntriesIn("/proc/self/fd");
    for (int n = 0; n < 40; ++n) {
        // Half of them for one host, half for hosts of their own.
        const std::string url = n % 2 == 0 ? std::string("https://") + kHost + "/domain/x"
                                           : "https://h" + std::to_string(n) + ".example/";
        const Clock::time_point start = Clock::now();
        const DesktopProxy decision = DecideDesktopProxy(url, kNeverStop, 100, 20);
        EXPECT_EQ(decision.outcome, DesktopProxy::Outcome::Undecided);
        EXPECT_LT(Clock::now() - start, 1s);
    }
    EXPECT_LE(EntriesIn("/proc/self/task"), threadsBefore + kMaxProxyDecisionThreads);
    // A stuck decision holds its connection to the PAC server, and libproxy
    // a few descriptors of its own.
    EXPECT_LE(EntriesIn("/proc/self/fd"), descriptorsBefore + 3 * kMaxProxyDecisionThreads);
}

struct CurlFormCase {
    const char* name;
    std::vector<const char*> proxies;  // libproxy's list, without its end
    std::string curl;
};

TEST(DesktopProxyCurlForm, FirstProxyCurlCanUse) {
    const CurlFormCase cases[] = {
        {"Direct", {"direct://"}, ""},
        {"Http", {"http://proxy.example:3128"}, "http://proxy.example:3128"},
        {"WithSignIn", {"http://user:pw@proxy.example:3128"}, "http://user:pw@proxy.example:3128"},
        {"HttpsProxy", {"https://proxy.example:443"}, "https://proxy.example:443"},
        // libproxy's "socks" is SOCKS 5 first.
        {"Socks", {"socks://proxy.example:1080"}, "socks5://proxy.example:1080"},
        {"Socks4", {"socks4://proxy.example:1080"}, "socks4://proxy.example:1080"},
        {"UnknownKindIsPassedOver",
         {"rtsp://proxy.example:554", "http://p.example:8080"},
         "http://p.example:8080"},
        {"DirectBeforeAProxyWins", {"direct://", "http://p.example:8080"}, ""},
        {"ProxyBeforeDirectWins", {"http://p.example:8080", "direct://"}, "http://p.example:8080"},
        {"SchemeAloneIsPassedOver",
         {"http://", "socks5://s.example:1080"},
         "socks5://s.example:1080"},
        {"NothingUsable", {"rtsp://proxy.example:554"}, ""},
        {"EmptyList", {}, ""},
    };
    for (const CurlFormCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<const char*> list = c.proxies;
        list.push_back(nullptr);
        EXPECT_EQ(CurlProxyOf(list.data()), c.curl);
    }
    EXPECT_EQ(CurlProxyOf(nullptr), "");
}

}  // namespace
