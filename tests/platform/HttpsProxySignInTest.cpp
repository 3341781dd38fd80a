// A proxy that asks for a sign-in (407): the request goes once more with
// the user's logon offered, and a proxy that still refuses, or wants a typed
// password, is named as the party that refused. The tests' HTTPS server is
// the proxy (HttpsSeams::connectTo makes it one) and logs each CONNECT with
// the scheme of the Proxy-Authorization it carried, if any.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "FakeHttpsServer.h"
#include "HttpsProxySignIn.h"
#include "UnderWine.h"
#include "platform/core/HttpsGet.h"

namespace {

constexpr char kHost[] = "rdap.test.example";
constexpr char kPath[] = "/domain/google.com";

struct SignInCase {
    const char* name;
    std::string proxySignIn;  // FakeHttpsServer::Options::proxySignIn
    HttpsOutcome outcome;
    std::string host;  // where the failure is reported
    // The CONNECTs the proxy may see: the first without a sign-in, then
    // one more request with the logon, whose NTLM steps may take two.
    std::size_t fewestTunnels;
    std::size_t mostTunnels;
};

class ProxySignIn : public testing::TestWithParam<SignInCase> {};

TEST_P(ProxySignIn, OffersTheLogonOnceAndNamesTheProxy) {
    if (UnderWine()) {
        // Wine 8's WinHTTP reads a proxy's 407 to its CONNECT and goes on
        // to the TLS handshake on that connection as if it had been let in:
        // the request sees a failed handshake, never the 407.
        GTEST_SKIP() << "Wine's WinHTTP does not report a proxy's 407 to a CONNECT";
    }
    const SignInCase& c = GetParam();
    FakeHttpsServer::Options options;
    options.routes = {std::string(kPath) + "=file:verisign-domain-google.com.json"};
    options.proxySignIn = c.proxySignIn;
    const FakeHttpsServer proxy(options);
    ASSERT_TRUE(proxy.IsReady()) << proxy.Problem();

    const HttpsReply reply = HttpsGet(
        std::string("https://") + kHost + kPath, [] { return false; }, proxy.Seams({kHost}));

    EXPECT_EQ(reply.outcome, c.outcome);
    EXPECT_EQ(reply.host, c.host);
    const std::vector<std::string> tunnels = proxy.Tunnels();
    ASSERT_GE(tunnels.size(), c.fewestTunnels);
    ASSERT_LE(tunnels.size(), c.mostTunnels);
    // The first request goes without a sign-in: the logon is given to a
    // proxy that asks for it, not to every proxy.
    EXPECT_EQ(tunnels.front(), "CONNECT rdap.test.example:443");
    if (c.outcome == HttpsOutcome::Ok) {
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, ReadRdapReplyFile("verisign-domain-google.com.json"));
        EXPECT_EQ(proxy.Paths(), std::vector<std::string>{kPath});
    } else {
        EXPECT_TRUE(reply.body.empty());
        EXPECT_TRUE(proxy.Paths().empty()) << "the RDAP server was reached";
    }
}

INSTANTIATE_TEST_SUITE_P(HttpsGet, ProxySignIn,
                         testing::Values(
                             // name, proxy's sign-in, outcome, host named, CONNECTs the proxy saw
                             SignInCase{"ProxyLetsTheSecondRequestThrough", "once",
                                        HttpsOutcome::Ok, "", 2, 2},
                             SignInCase{"ProxyRefusesTheLogon", "refuse",
                                        HttpsOutcome::ProxySignInNeeded, "127.0.0.1", 2, 3},
                             // Basic wants a password the program does not have: asked no more.
                             SignInCase{"ProxyWantsAPassword", "password",
                                        HttpsOutcome::ProxySignInNeeded, "127.0.0.1", 1, 1}),
                         CaseName());

// A 407 from the RDAP server itself, inside the tunnel the proxy let
// through: no proxy asked, so the user's logon is not offered and the
// request is not made again; the server's answer is its status. Asserted on
// what the servers received, since a WinHTTP may ignore the logon policy.
TEST(ProxySignIn, NotOfferedToTheServerBehindTheTunnel) {
    FakeHttpsServer::Options options;
    options.routes = {std::string(kPath) + "=status:407,proxy-authenticate:Negotiate"};
    const FakeHttpsServer server(options);
    ASSERT_TRUE(server.IsReady()) << server.Problem();

    const HttpsReply reply = HttpsGet(
        std::string("https://") + kHost + kPath, [] { return false; }, server.Seams({kHost}));

    EXPECT_EQ(reply.outcome, HttpsOutcome::Ok);
    EXPECT_EQ(reply.status, 407);
    // Asked once, without credentials (a signed-in request is logged with
    // " signed-in SCHEME"), through one tunnel that carried none either.
    EXPECT_EQ(server.Paths(), std::vector<std::string>{kPath});
    EXPECT_EQ(server.Tunnels(), std::vector<std::string>{"CONNECT rdap.test.example:443"});
}

struct HostCase {
    const char* name;
    std::wstring list;
    std::wstring host;
};

class RefusingProxy : public testing::TestWithParam<HostCase> {};

TEST_P(RefusingProxy, IsTheOneThatServesHttps) {
    EXPECT_EQ(ProxyHostOfList(GetParam().list), GetParam().host);
}

INSTANTIATE_TEST_SUITE_P(
    HttpsGet, RefusingProxy,
    testing::Values(HostCase{"HostAndPort", L"proxy.office.example:8080", L"proxy.office.example"},
                    HostCase{"HostAlone", L"proxy.office.example", L"proxy.office.example"},
                    HostCase{"PerSchemeList", L"http=plain.example:80;https=secure.example:443",
                             L"secure.example"},
                    HostCase{"PerSchemeListHttpsFirst", L"https=secure.example:443 ftp=f.example",
                             L"secure.example"},
                    HostCase{"SchemeOfTheProxyItself", L"http://proxy.example:3128",
                             L"proxy.example"},
                    HostCase{"Ipv6Address", L"[fd00::1]:8080", L"fd00::1"},
                    HostCase{"FirstOfSeveral", L"a.example:1;b.example:2", L"a.example"}),
    CaseName());

}  // namespace
