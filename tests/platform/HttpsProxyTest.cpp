// HttpsGet on Windows goes through the proxy the current user has set: a
// named proxy with its bypass list, or an automatic configuration script.
// The tests' HTTPS server also serves as the proxy (it takes a CONNECT and
// logs it); the host names do not resolve here, so a request that succeeds
// can only have gone through it. The settings are written where Windows
// keeps them for the user, and put back afterwards. Where the user's logon
// must not be given, the servers' own logs say whether it was: a request
// that carried credentials is logged with " signed-in SCHEME", whatever the
// program asked of WinHTTP.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "FakeHttpsServer.h"
#include "FakeWhoisServer.h"
#include "HttpsProxyDiscovery.h"
#include "UnderWine.h"
#include "platform/core/HttpsGet.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr char kHost[] = "rdap.test.example";
constexpr wchar_t kSettingsKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
constexpr wchar_t kConnectionsKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections";

// One registry value as it was, put back when this goes.
class SavedValue {
  public:
    SavedValue(const wchar_t* key, const wchar_t* name) : m_key(key), m_name(name) {
        HKEY handle = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) {
            return;
        }
        DWORD type = 0;
        DWORD size = 0;
        if (RegQueryValueExW(handle, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
            std::vector<BYTE> bytes(size);
            if (RegQueryValueExW(handle, name, nullptr, &type, bytes.data(), &size) ==
                ERROR_SUCCESS) {
                bytes.resize(size);
                m_type = type;
                m_bytes = bytes;
            }
        }
        RegCloseKey(handle);
    }
    ~SavedValue() {
        HKEY handle = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, m_key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            &handle, nullptr) != ERROR_SUCCESS) {
            return;
        }
        if (m_bytes) {
            RegSetValueExW(handle, m_name.c_str(), 0, m_type, m_bytes->data(),
                           static_cast<DWORD>(m_bytes->size()));
        } else {
            RegDeleteValueW(handle, m_name.c_str());
        }
        RegCloseKey(handle);
    }
    SavedValue(const SavedValue&) = delete;
    SavedValue& operator=(const SavedValue&) = delete;

  private:
    std::wstring m_key;
    std::wstring m_name;
    DWORD m_type = 0;
    std::optional<std::vector<BYTE>> m_bytes;
};

void SetValue(const wchar_t* key, const wchar_t* name, DWORD type, const void* data, DWORD size) {
    HKEY handle = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &handle, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(handle, name, 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
    RegCloseKey(handle);
}

void SetText(const wchar_t* key, const wchar_t* name, const std::wstring& text) {
    SetValue(key, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * 2));
}

struct ProxySettings {
    std::string proxy;      // "host:port", or empty
    std::string bypass;     // the bypass list
    std::string scriptUrl;  // the automatic configuration script, or empty
};

// The user's settings as the Internet options dialog saves them: the
// connection's settings record, which WinHTTP reads, and the plain values
// older programs read.
class UserProxy {
  public:
    explicit UserProxy(const ProxySettings& settings) {
        // Flags of the record: direct, a named proxy, a script.
        constexpr DWORD kDirect = 1;
        constexpr DWORD kNamedProxy = 2;
        constexpr DWORD kScript = 4;
        DWORD flags = kDirect;
        if (!settings.proxy.empty()) {
            flags |= kNamedProxy;
        }
        if (!settings.scriptUrl.empty()) {
            flags |= kScript;
        }
        std::vector<BYTE> record;
        const auto put = [&record](DWORD value) {
            const auto* bytes = reinterpret_cast<const BYTE*>(&value);
            record.insert(record.end(), bytes, bytes + sizeof(value));
        };
        const auto putText = [&](const std::string& text) {
            put(static_cast<DWORD>(text.size()));
            record.insert(record.end(), text.begin(), text.end());
        };
        put(0x46);  // the record's version
        put(1);     // a change counter
        put(flags);
        putText(settings.proxy);
        putText(settings.bypass);
        putText(settings.scriptUrl);
        for (int i = 0; i < 8; ++i) {
            put(0);  // the auto-detection history, unused here
        }
        SetValue(kConnectionsKey, L"DefaultConnectionSettings", REG_BINARY, record.data(),
                 static_cast<DWORD>(record.size()));
        const DWORD enable = settings.proxy.empty() ? 0 : 1;
        SetValue(kSettingsKey, L"ProxyEnable", REG_DWORD, &enable, sizeof(enable));
        SetText(kSettingsKey, L"ProxyServer",
                std::wstring(settings.proxy.begin(), settings.proxy.end()));
        SetText(kSettingsKey, L"ProxyOverride",
                std::wstring(settings.bypass.begin(), settings.bypass.end()));
        if (!settings.scriptUrl.empty()) {
            SetText(kSettingsKey, L"AutoConfigURL",
                    std::wstring(settings.scriptUrl.begin(), settings.scriptUrl.end()));
        }
    }

  private:
    SavedValue m_record{kConnectionsKey, L"DefaultConnectionSettings"};
    SavedValue m_enable{kSettingsKey, L"ProxyEnable"};
    SavedValue m_server{kSettingsKey, L"ProxyServer"};
    SavedValue m_override{kSettingsKey, L"ProxyOverride"};
    SavedValue m_script{kSettingsKey, L"AutoConfigURL"};
};

// A plain-http server answering every request with a configuration script.
std::string ScriptReply(const std::string& verdict) {
    const std::string script =
        "function FindProxyForURL(url, host) { return \"" + verdict + "\"; }\n";
    return "HTTP/1.1 200 OK\r\nContent-Type: application/x-ns-proxy-autoconfig\r\n"
           "Content-Length: " +
           std::to_string(script.size()) + "\r\nConnection: close\r\n\r\n" + script;
}

class HttpsProxyTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        FakeHttpsServer::Options options;
        options.routes = {"/domain/google.com=file:verisign-domain-google.com.json"};
        server = new FakeHttpsServer(options);
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(server->IsReady()) << server->Problem();
        // A script server's port may come again in a later test: an answer
        // kept for it must not outlive its test.
        ForgetProxyDiscoveriesForTesting();
    }

    static std::string ProxyAddress() { return "127.0.0.1:" + std::to_string(server->Port()); }

    static FakeHttpsServer* server;
};

FakeHttpsServer* HttpsProxyTest::server = nullptr;

enum class Route { Proxy, Direct };

struct ProxyCase {
    const char* name;
    bool namedProxy;
    std::string bypass;
    std::string scriptVerdict;  // what the script answers; empty: no script
    Route route;
};

class Proxy : public HttpsProxyTest, public testing::WithParamInterface<ProxyCase> {};

TEST_P(Proxy, IsTakenFromTheUsersSettings) {
    const ProxyCase& c = GetParam();
    std::string verdict = c.scriptVerdict;
    if (verdict == "PROXY") {
        verdict += " " + ProxyAddress();
    }
    const FakeWhoisServer scriptServer(ServerScript::Reply(ScriptReply(verdict)));
    ASSERT_TRUE(scriptServer.IsListening());
    ProxySettings settings;
    if (c.namedProxy) {
        settings.proxy = ProxyAddress();
    }
    settings.bypass = c.bypass;
    if (!c.scriptVerdict.empty()) {
        settings.scriptUrl = "http://127.0.0.1:" + scriptServer.PortText() + "/proxy.pac";
    }
    const UserProxy user(settings);
    const std::size_t tunnelsBefore = server->Tunnels().size();

    const HttpsReply reply =
        HttpsGet(std::string("https://") + kHost + "/domain/google.com", [] { return false; });

    const std::vector<std::string> tunnels = server->Tunnels();
    if (c.route == Route::Proxy) {
        EXPECT_EQ(reply.outcome, HttpsOutcome::Ok);
        EXPECT_EQ(reply.body, ReadRdapReplyFile("verisign-domain-google.com.json"));
        ASSERT_EQ(tunnels.size(), tunnelsBefore + 1);
        EXPECT_EQ(tunnels.back(), "CONNECT rdap.test.example:443");
    } else {
        // Straight to a name that resolves nowhere here.
        EXPECT_EQ(reply.outcome, HttpsOutcome::ResolveFailed);
        EXPECT_EQ(tunnels.size(), tunnelsBefore);
    }
    if (!c.scriptVerdict.empty()) {
        EXPECT_FALSE(scriptServer.Requests().empty()) << "the script was never fetched";
    }
}

INSTANTIATE_TEST_SUITE_P(
    HttpsGet, Proxy,
    testing::Values(
        // name, named proxy, bypass list, script's answer, route
        ProxyCase{"NamedProxy", true, "<local>", "", Route::Proxy},
        ProxyCase{"BypassedHostGoesDirect", true, "*.test.example;<local>", "", Route::Direct},
        ProxyCase{"ScriptNamesTheProxy", false, "", "PROXY", Route::Proxy},
        ProxyCase{"ScriptSaysDirect", false, "", "DIRECT", Route::Direct},
        // The script decides; the named proxy is the fallback for no answer.
        ProxyCase{"ScriptOverridesNamedProxy", true, "", "DIRECT", Route::Direct}),
    CaseName());

// A script server that takes the request and never answers: discovery that
// hangs, as a slow WPAD does.
std::string ScriptUrlOf(const FakeWhoisServer& scriptServer) {
    return "http://127.0.0.1:" + scriptServer.PortText() + "/proxy.pac";
}

// Stop is honoured while the script is awaited, not after the discovery's
// limit or the request's.
TEST_F(HttpsProxyTest, StopEndsAHangingDiscoveryAtOnce) {
    const FakeWhoisServer scriptServer(ServerScript::Silent());
    ASSERT_TRUE(scriptServer.IsListening());
    ProxySettings settings;
    settings.scriptUrl = ScriptUrlOf(scriptServer);
    const UserProxy user(settings);
    const Clock::time_point start = Clock::now();
    Clock::time_point stoppedAt{};
    int asked = 0;
    const auto isStopped = [&] {
        ++asked;
        if (stoppedAt == Clock::time_point{} && !scriptServer.Requests().empty() &&
            Clock::now() - start > 300ms) {
            stoppedAt = Clock::now();
        }
        return stoppedAt != Clock::time_point{};
    };

    const HttpsReply reply =
        HttpsGet(std::string("https://") + kHost + "/domain/google.com", isStopped);

    const Clock::time_point end = Clock::now();
    EXPECT_EQ(reply.outcome, HttpsOutcome::Canceled);
    ASSERT_NE(stoppedAt, Clock::time_point{}) << "the script was never asked";
    // Generous: tells a stop honoured at once from one that waits out the
    // discovery's limit.
    EXPECT_LT(end - stoppedAt, 2s);
    EXPECT_LT((stoppedAt - start) / asked, 200ms) << asked << " stop tests";
    EXPECT_EQ(server->Tunnels().size(), 0u);
}

// A discovery that gives no answer within its limit falls back to the named
// proxy; its time is not the request's, and it is not run again for the
// hops and requests that follow.
TEST_F(HttpsProxyTest, HangingDiscoveryIsBoundedAndAskedOnce) {
    const FakeWhoisServer scriptServer(ServerScript::Silent());
    ASSERT_TRUE(scriptServer.IsListening());
    ProxySettings settings;
    settings.proxy = ProxyAddress();
    settings.scriptUrl = ScriptUrlOf(scriptServer);
    const UserProxy user(settings);
    HttpsSeams seams;
    // Shorter than the discovery's own limit: were that time the request's,
    // nothing would be left to ask with.
    seams.timeLimitMs = 3000;
    const std::size_t tunnelsBefore = server->Tunnels().size();

    // Three hops: two redirects, then the answer.
    const HttpsReply first = HttpsGet(
        std::string("https://") + kHost + "/redirect/2", [] { return false; }, seams);
    const HttpsReply second = HttpsGet(
        std::string("https://") + kHost + "/domain/google.com", [] { return false; }, seams);

    EXPECT_EQ(first.outcome, HttpsOutcome::Ok);
    EXPECT_EQ(first.body, "{}");
    EXPECT_EQ(second.outcome, HttpsOutcome::Ok);
    EXPECT_EQ(second.body, ReadRdapReplyFile("verisign-domain-google.com.json"));
    EXPECT_EQ(server->Tunnels().size(), tunnelsBefore + 4) << "not every hop took the proxy";
    EXPECT_EQ(scriptServer.Requests().size(), 1u);
}

// A host of a script that asks who we are (401): any host on the network
// may answer to the WPAD name, so the first fetch goes without the user's
// logon, and a second, if WinHTTP makes one, only after that refusal.
// Under Wine no request ever carries an NTLM or Negotiate answer (it makes
// them through Samba's ntlm_auth, which the test machine lacks), so there
// this shows only that a refused script leaves the request direct; what
// each fetch carried needs a real Windows.
class ScriptHostAsks : public HttpsProxyTest, public testing::WithParamInterface<const char*> {};

TEST_P(ScriptHostAsks, FirstFetchCarriesNoLogon) {
    const std::string scheme = GetParam();
    FakeHttpsServer::Options options;
    options.plainHttp = true;
    options.routes = {"/proxy.pac=status:401,www-authenticate:" + scheme};
    const FakeHttpsServer scriptHost(options);
    ASSERT_TRUE(scriptHost.IsReady()) << scriptHost.Problem();
    ProxySettings settings;
    settings.scriptUrl = "http://127.0.0.1:" + std::to_string(scriptHost.Port()) + "/proxy.pac";
    const UserProxy user(settings);
    const std::size_t tunnelsBefore = server->Tunnels().size();

    const HttpsReply reply =
        HttpsGet(std::string("https://") + kHost + "/domain/google.com", [] { return false; });

    // No script, no proxy: straight to a name that resolves nowhere here.
    EXPECT_EQ(reply.outcome, HttpsOutcome::ResolveFailed);
    EXPECT_EQ(server->Tunnels().size(), tunnelsBefore);
    const std::vector<std::string> fetches = scriptHost.Paths();
    ASSERT_FALSE(fetches.empty()) << "the script was never fetched";
    EXPECT_EQ(fetches.front(), "/proxy.pac") << "the first fetch carried credentials";
    // Every fetch is refused before the next is read, so any later one
    // follows a refusal: one retry, whose NTLM steps may take two requests.
    EXPECT_LE(fetches.size(), 3u);
    for (const std::string& fetch : fetches) {
        EXPECT_TRUE(fetch == "/proxy.pac" || fetch.starts_with("/proxy.pac signed-in ")) << fetch;
    }
}

INSTANTIATE_TEST_SUITE_P(HttpsGet, ScriptHostAsks, testing::Values("NTLM", "Negotiate"),
                         [](const testing::TestParamInfo<const char*>& scheme) {
                             return std::string(scheme.param);
                         });

// A server reached directly that asks for a sign-in, as a proxy would
// (407) or as itself (401): no proxy is on the way, so it gets no logon,
// and its status is the answer. Under Wine a logon offered to it shows as
// the request made a second time, though without credentials in it.
struct DirectCase {
    const char* name;
    std::string answer;  // the route's answer
    int status;
};

class DirectServerAsks : public HttpsProxyTest, public testing::WithParamInterface<DirectCase> {};

TEST_P(DirectServerAsks, GetsNoLogon) {
    const DirectCase& c = GetParam();
    FakeHttpsServer::Options options;
    options.names = {"localhost"};
    options.routes = {"/domain/google.com=" + c.answer};
    const FakeHttpsServer direct(options);
    ASSERT_TRUE(direct.IsReady()) << direct.Problem();
    const UserProxy user(ProxySettings{});

    const HttpsReply reply =
        HttpsGet("https://localhost:" + std::to_string(direct.Port()) + "/domain/google.com",
                 [] { return false; });

    EXPECT_EQ(reply.outcome, HttpsOutcome::Ok);
    EXPECT_EQ(reply.status, c.status);
    // Asked once, without credentials, and not through a tunnel.
    EXPECT_EQ(direct.Paths(), std::vector<std::string>{"/domain/google.com"});
    EXPECT_TRUE(direct.Tunnels().empty());
}

INSTANTIATE_TEST_SUITE_P(
    HttpsGet, DirectServerAsks,
    testing::Values(
        // name, the server's answer, the status handed up
        DirectCase{"AsAProxyWould", "status:407,proxy-authenticate:Negotiate NTLM", 407},
        DirectCase{"AsItself", "status:401,www-authenticate:Negotiate NTLM", 401}),
    CaseName());

// A proxy that took the user's logon for one host, then a redirect to
// another: through the same proxy or straight to it, the new host's hop
// goes without the logon.
enum class Next { SameProxy, Direct };

struct RedirectCase {
    const char* name;
    Next next;
};

class LogonAfterRedirect : public HttpsProxyTest,
                           public testing::WithParamInterface<RedirectCase> {};

TEST_P(LogonAfterRedirect, IsNotGivenToTheNextHost) {
    if (UnderWine()) {
        // As in the sign-in tests: Wine 8's WinHTTP goes on to the TLS
        // handshake after a proxy's 407 to CONNECT, so the logon is never
        // asked for and there is nothing to forget.
        GTEST_SKIP() << "Wine's WinHTTP does not report a proxy's 407 to a CONNECT";
    }
    const RedirectCase& c = GetParam();
    FakeHttpsServer::Options nextOptions;
    nextOptions.names = {"localhost"};
    const FakeHttpsServer nextHost(nextOptions);
    ASSERT_TRUE(nextHost.IsReady()) << nextHost.Problem();
    const std::string next =
        c.next == Next::SameProxy
            ? std::string("https://other.test.example/redirect/0")
            : "https://localhost:" + std::to_string(nextHost.Port()) + "/redirect/0";
    FakeHttpsServer::Options options;
    options.names = {kHost, "other.test.example"};
    options.routes = {"/domain/google.com=status:302,location:" + next};
    options.proxySignIn = "once";
    const FakeHttpsServer proxy(options);
    ASSERT_TRUE(proxy.IsReady()) << proxy.Problem();
    const UserProxy user(ProxySettings{});

    const HttpsReply reply = HttpsGet(
        std::string("https://") + kHost + "/domain/google.com", [] { return false; },
        proxy.Seams({kHost, "other.test.example"}));

    EXPECT_EQ(reply.outcome, HttpsOutcome::Ok);
    EXPECT_EQ(reply.body, "{}");
    const std::vector<std::string> tunnels = proxy.Tunnels();
    ASSERT_GE(tunnels.size(), 2u);
    EXPECT_EQ(tunnels[0], "CONNECT rdap.test.example:443");
    EXPECT_TRUE(tunnels[1].starts_with("CONNECT rdap.test.example:443 signed-in "))
        << "the proxy's request for the logon was not met: " << tunnels[1];
    if (c.next == Next::SameProxy) {
        EXPECT_EQ(tunnels.back(), "CONNECT other.test.example:443");
        EXPECT_EQ(proxy.Paths(), (std::vector<std::string>{"/domain/google.com", "/redirect/0"}));
    } else {
        EXPECT_EQ(tunnels.size(), 2u);
        EXPECT_EQ(nextHost.Paths(), std::vector<std::string>{"/redirect/0"});
        EXPECT_TRUE(nextHost.Tunnels().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(HttpsGet, LogonAfterRedirect,
                         testing::Values(RedirectCase{"ThroughTheSameProxy", Next::SameProxy},
                                         RedirectCase{"Direct", Next::Direct}),
                         CaseName());

}  // namespace
