// The lines a user reads for failures of the transport itself, made from
// real requests: a name that does not resolve and a connection refused are
// told apart in words, so a DNS problem never reads as a firewall. And the
// server's Retry-After is only read as seconds while the number fits.
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "FakeWhoisServer.h"
#include "platform/core/HttpsGet.h"
#include "whois/rdap/RdapLookup.h"

namespace {

const auto kNeverStop = [] { return false; };

TEST(RdapTransportLine, ResolveFailureAndRefusedConnectionReadApart) {
    // A name the system's resolver refuses without asking any name server
    // (a label past 63 bytes), so no network is needed for it to fail; on
    // Windows, whose WinHTTP may refuse such a label as a URL, a name of the
    // usual form under .invalid.
#ifdef _WIN32
    const std::string unresolvable = "no-such-host.invalid";
#else
    const std::string unresolvable = std::string(64, 'n') + ".invalid";
#endif
    const std::string lostUrl = "https://" + unresolvable + "/domain/example.com";
    const RefusingPort refusing;
    HttpsSeams seams;
    seams.connectTo = {"refused.test.example:443:127.0.0.1:" + std::to_string(refusing.Port())};
    const std::string refusedUrl = "https://refused.test.example/domain/example.com";

    const HttpsReply lost = HttpsGet(lostUrl, kNeverStop, seams);
    const HttpsReply refused = HttpsGet(refusedUrl, kNeverStop, seams);
    EXPECT_EQ(lost.outcome, HttpsOutcome::ResolveFailed);
    EXPECT_EQ(refused.outcome, HttpsOutcome::ConnectFailed);
    EXPECT_EQ(RdapFailureLine(lost, lostUrl, RdapAsked::RegistryDomain),
              "Could not resolve the host name " + unresolvable);
    EXPECT_EQ(RdapFailureLine(refused, refusedUrl, RdapAsked::RegistryDomain),
              "Could not connect to refused.test.example");
}

struct RetryCase {
    const char* name;
    std::string retryAfter;
    std::string advice;  // what follows the error's words
};

class RetryAfter : public testing::TestWithParam<RetryCase> {};

TEST_P(RetryAfter, IsReadAsSecondsOnlyWhileItFits) {
    HttpsReply reply;
    reply.outcome = HttpsOutcome::Ok;
    reply.status = 429;
    reply.retryAfter = GetParam().retryAfter;
    EXPECT_EQ(RdapFailureLine(reply, "https://rdap.example.net/domain/example.com",
                              RdapAsked::RegistryDomain),
              "RDAP error 429 from rdap.example.net: Too Many Requests" + GetParam().advice);
}

// Nine digits always fit the number they are read into, on every system;
// ten may not (an unsigned long has 32 bits on Windows), so they are shown as
// the server wrote them rather than read.
INSTANTIATE_TEST_SUITE_P(
    RdapLookup, RetryAfter,
    testing::Values(RetryCase{"NineDigits", "999999999", "; try again in 999999999 seconds"},
                    RetryCase{"TenDigits", "9999999999", "; try again after 9999999999"}),
    CaseName());

}  // namespace
