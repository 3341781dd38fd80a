// A request on a system whose WinHTTP has no TLS 1.2, as Windows XP's: run in
// a Wine prefix of its own that says it is XP (tests/wine/run_as_xp.sh). The
// request must ask for XP's own versions, and a server that requires TLS 1.2
// (the tests' server, as every RDAP server) must read as such.
#include <gtest/gtest.h>

#include <string>

#include "FakeHttpsServer.h"
#include "HttpsTls.h"
#include "platform/core/HttpsGet.h"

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

    const HttpsReply reply = HttpsGet(
        std::string("https://") + kHost + "/redirect/0", [] { return false; },
        server.Seams({kHost}));

    const TlsChoice choice = LastTlsChoice();
    EXPECT_TRUE(choice.lacksTls12);
    EXPECT_EQ(choice.asked, static_cast<DWORD>(WINHTTP_FLAG_SECURE_PROTOCOL_SSL3 |
                                               WINHTTP_FLAG_SECURE_PROTOCOL_TLS1));
    EXPECT_EQ(reply.outcome, HttpsOutcome::TlsVersionUnsupported);
    EXPECT_EQ(reply.host, kHost);
    EXPECT_TRUE(server.Paths().empty());
}

}  // namespace
