// HttpsGet on Windows goes through the proxy the current user has set: a
// named proxy with its bypass list, or an automatic configuration script.
// The tests' HTTPS server also serves as the proxy (it takes a CONNECT and
// logs it); the host names do not resolve here, so a request that succeeds
// can only have gone through it. The settings are written where Windows
// keeps them for the user, and put back afterwards.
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

}  // namespace
