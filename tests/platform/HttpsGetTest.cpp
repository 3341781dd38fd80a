// The HTTPS stand-in against the tests' own HTTPS server on loopback: what
// each kind of answer and misbehaviour gives, and how soon a stop ends a
// transfer in each phase.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "CaseName.h"
#include "FakeHttpsServer.h"
#include "FakeWhoisServer.h"
#include "platform/core/HttpsGet.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr char kHost[] = "rdap.test.example";
constexpr char kOtherHost[] = "other.test.example";

FakeHttpsServer::Options ServerOptions() {
    FakeHttpsServer::Options options;
    options.routes = {
        "/domain/google.com=file:verisign-domain-google.com.json",
        "/missing=file:centralnic-error-404.json,status:404",
        "/missing-empty=status:404",
        "/busy=status:429",
        "/broken=status:500",
    };
    return options;
}

class HttpsGetTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { server = new FakeHttpsServer(ServerOptions()); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server->IsReady()) << server->Problem(); }

    static HttpsSeams Seams() { return server->Seams({kHost, kOtherHost}); }
    static std::string Url(const std::string& path) {
        return std::string("https://") + kHost + path;
    }

    static FakeHttpsServer* server;
};

FakeHttpsServer* HttpsGetTest::server = nullptr;

const auto kNeverStop = [] { return false; };

struct OutcomeCase {
    const char* name;
    std::string url;  // a path on kHost, or a whole URL
    HttpsOutcome outcome;
    long status;
    std::string reason;
    std::string bodyFile;  // the exact body expected, when given
    std::uint32_t timeLimitMs;
};

class Outcome : public HttpsGetTest, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(Outcome, IsTypedAsExpected) {
    const OutcomeCase& c = GetParam();
    HttpsSeams seams = Seams();
    seams.timeLimitMs = c.timeLimitMs;
    const std::string url = c.url.starts_with("/") ? Url(c.url) : c.url;
    const HttpsReply reply = HttpsGet(url, kNeverStop, seams);
    EXPECT_EQ(reply.outcome, c.outcome);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.reason, c.reason);
    if (!c.bodyFile.empty()) {
        EXPECT_EQ(reply.body, ReadRdapReplyFile(c.bodyFile));
    }
    if (c.outcome != HttpsOutcome::Ok) {
        EXPECT_TRUE(reply.body.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    HttpsGet, Outcome,
    testing::Values(
        // name, URL, outcome, status, reason, body file, time limit
        OutcomeCase{"RecordArrivesByteForByte", "/domain/google.com", HttpsOutcome::Ok, 200, "OK",
                    "verisign-domain-google.com.json", 0},
        OutcomeCase{"NotFoundKeepsItsErrorBody", "/missing", HttpsOutcome::Ok, 404, "Not Found",
                    "centralnic-error-404.json", 0},
        OutcomeCase{"NotFoundWithEmptyBody", "/missing-empty", HttpsOutcome::Ok, 404, "Not Found",
                    "", 0},
        OutcomeCase{"TooManyRequests", "/busy", HttpsOutcome::Ok, 429, "Too Many Requests", "", 0},
        OutcomeCase{"ServerError", "/broken", HttpsOutcome::Ok, 500, "Internal Server Error", "",
                    0},
        OutcomeCase{"FiveRedirectsAreFollowed", "/redirect/5", HttpsOutcome::Ok, 200, "OK", "", 0},
        OutcomeCase{"SixthRedirectIsRefused", "/redirect/6", HttpsOutcome::ConnectFailed, 0, "", "",
                    0},
        OutcomeCase{"RedirectToHttpIsRefused", "/redirect-http", HttpsOutcome::ConnectFailed, 0, "",
                    "", 0},
        OutcomeCase{"PlainHttpUrlIsRefused", "http://rdap.test.example/redirect/0",
                    HttpsOutcome::ConnectFailed, 0, "", "", 0},
        OutcomeCase{"CertificateForAnotherNameFails", "https://other.test.example/redirect/0",
                    HttpsOutcome::ConnectFailed, 0, "", "", 0},
        OutcomeCase{"UnresolvableNameFails", "https://no-such-host.invalid/",
                    HttpsOutcome::ConnectFailed, 0, "", "", 0},
        OutcomeCase{"TwoMebibytesWithLengthAreTooLarge", "/huge", HttpsOutcome::TooLarge, 0, "", "",
                    0},
        OutcomeCase{"TwoMebibytesInChunksAreTooLarge", "/huge-chunked", HttpsOutcome::TooLarge, 0,
                    "", "", 0},
        OutcomeCase{"SilentServerTimesOut", "/stall", HttpsOutcome::TimedOut, 0, "", "", 300},
        OutcomeCase{"TrickleIsCutByTheLimit", "/trickle", HttpsOutcome::TimedOut, 0, "", "", 600}),
    CaseName());

// A server whose CA the client is not told to trust: the same certificate
// chain that passes above must now be refused.
TEST(HttpsGetTrust, CaOutsideTheSystemStoreFails) {
    FakeHttpsServer::Options options;
    options.trustCa = false;
    const FakeHttpsServer untrusted(options);
    ASSERT_TRUE(untrusted.IsReady()) << untrusted.Problem();
    const HttpsReply reply = HttpsGet(std::string("https://") + kHost + "/redirect/0", kNeverStop,
                                      untrusted.Seams({kHost}));
    EXPECT_EQ(reply.outcome, HttpsOutcome::ConnectFailed);
    EXPECT_EQ(reply.status, 0);
    EXPECT_TRUE(reply.body.empty());
    EXPECT_EQ(untrusted.Paths().size(), 0u);
}

TEST_F(HttpsGetTest, AsksForRdapJsonAndNamesTheProgram) {
    const HttpsReply reply = HttpsGet(Url("/echo"), kNeverStop, Seams());
    ASSERT_EQ(reply.outcome, HttpsOutcome::Ok);
    EXPECT_NE(reply.body.find("Accept: application/rdap+json\n"), std::string::npos) << reply.body;
    EXPECT_NE(reply.body.find("User-Agent: Tarnby/"), std::string::npos) << reply.body;
}

TEST_F(HttpsGetTest, RequestsOnSeveralThreadsAtOnce) {
    std::vector<HttpsReply> replies(4);
    std::vector<std::thread> threads;
    for (HttpsReply& reply : replies) {
        threads.emplace_back(
            [&reply] { reply = HttpsGet(Url("/domain/google.com"), kNeverStop, Seams()); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const HttpsReply& reply : replies) {
        EXPECT_EQ(reply.outcome, HttpsOutcome::Ok);
        EXPECT_EQ(reply.body, ReadRdapReplyFile("verisign-domain-google.com.json"));
    }
}

// --- stopping ---------------------------------------------------------------

struct StopCase {
    const char* name;
    std::string path;
    bool unansweredConnect;  // the connection itself never completes
};

class StopDuring : public HttpsGetTest, public testing::WithParamInterface<StopCase> {};

// The stop is raised once the transfer has reached its phase; the request
// must end as canceled long before its 8-second limit, and the stop test
// must be asked often while nothing moves (curl's own progress callback
// comes only once a second on an idle connection).
TEST_P(StopDuring, EndsTheTransferAtOnce) {
    const UnansweredPort unanswered;
    HttpsSeams seams = Seams();
    if (GetParam().unansweredConnect) {
        seams.connectTo = {std::string(kHost) +
                           ":443:127.0.0.1:" + std::to_string(unanswered.Port())};
    }
    const std::size_t pathsBefore = server->Paths().size();
    const Clock::time_point start = Clock::now();
    Clock::time_point stoppedAt{};
    int asked = 0;
    const auto isStopped = [&] {
        const Clock::time_point now = Clock::now();
        ++asked;
        if (stoppedAt == Clock::time_point{}) {
            const bool reached = GetParam().unansweredConnect
                                     ? now - start > 300ms
                                     : server->Paths().size() > pathsBefore && now - start > 300ms;
            if (reached) {
                stoppedAt = now;
            }
        }
        return stoppedAt != Clock::time_point{};
    };
    const HttpsReply reply = HttpsGet(Url(GetParam().path), isStopped, seams);
    const Clock::time_point end = Clock::now();
    EXPECT_EQ(reply.outcome, HttpsOutcome::Canceled);
    ASSERT_NE(stoppedAt, Clock::time_point{});
    // Generous deadlines: they tell a stop honoured at once from one that
    // waits for the time limit or for curl's once-a-second callback.
    EXPECT_LT(end - stoppedAt, 2s);
    // On average: a single late slice on a loaded machine is no fault.
    ASSERT_GT(asked, 0);
    EXPECT_LT((stoppedAt - start) / asked, 200ms) << asked << " stop tests";
}

INSTANTIATE_TEST_SUITE_P(HttpsGet, StopDuring,
                         testing::Values(StopCase{"Connect", "/stall", true},
                                         StopCase{"WaitForHeaders", "/stall", false},
                                         StopCase{"MidBody", "/stall-body", false},
                                         StopCase{"Trickle", "/trickle", false}),
                         CaseName());

}  // namespace
