// A request on a system whose WinHTTP has no TLS 1.2, as Windows XP's: run in
// a Wine prefix of its own that says it is XP (tests/wine/run_as_xp.sh). The
// request must ask for XP's own versions, and a server that requires TLS 1.2
// (the tests' server, as every RDAP server) must read as such.
#include <gtest/gtest.h>

#include <string>

#include "FakeHttpsServer.h"
#include "HttpsTls.h"
#include "platform/core/HttpsGet.h"
#include "whois/rdap/RdapLookup.h"

namespace {

constexpr char kHost[] = "rdap.test.example";

TEST(HttpsOnXp, SystemIsSeenAsOneWithoutTls12) {
    const SystemTls system = ThisSystemTls();
    ASSERT_LT(system.major, 6u) << "the prefix does not say it is XP";
    EXPECT_TRUE(LacksTls12(system));
}

TEST(HttpsOnXp, ServerThatRequiresTls12ReadsAsSuch) {
    const FakeHttpsServer server;
    ASSERT_TRUE(server.IsReady()) << server.Problem();

    const std::string url = std::string("https://") + kHost + "/redirect/0";
    const HttpsReply reply = HttpsGet(
        url, [] { return false; }, server.Seams({kHost}));

    const TlsChoice choice = LastTlsChoice();
    EXPECT_TRUE(choice.lacksTls12);
    EXPECT_EQ(choice.asked, static_cast<DWORD>(WINHTTP_FLAG_SECURE_PROTOCOL_SSL3 |
                                               WINHTTP_FLAG_SECURE_PROTOCOL_TLS1));
    EXPECT_EQ(reply.outcome, HttpsOutcome::TlsVersionUnsupported);
    EXPECT_EQ(reply.host, kHost);
    EXPECT_TRUE(server.Paths().empty());
    // What the user reads: the system, not the cable or an attacker.
    EXPECT_EQ(RdapFailureLine(reply, url, RdapAsked::Record),
              "Could not make a secure connection with rdap.test.example: this version of "
              "Windows cannot use TLS 1.2, which rdap.test.example requires");
}

}  // namespace
