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
constexpr char kRefusedHost[] = "refused.test.example";
// A name no resolver can look up, whatever the network: under .invalid, and
// on Linux with a label past 63 bytes, so the system's resolver refuses it
// without asking a name server at all. WinHTTP may refuse such a label as a
// URL before it resolves anything, so there a name of the usual form stands
// in.
#ifdef _WIN32
const std::string kUnresolvableHost = "no-such-host.invalid";
#else
const std::string kUnresolvableHost = std::string(64, 'a') + ".invalid";
#endif

// What a plain-http server answers to anything: were http allowed anywhere,
// a request would end here and succeed.
constexpr char kPlainHttpReply[] =
    "HTTP/1.1 200 OK\r\nContent-Type: application/rdap+json\r\nContent-Length: 2\r\n"
    "Connection: close\r\n\r\n{}";

FakeHttpsServer::Options ServerOptions() {
    FakeHttpsServer::Options options;
    options.routes = {
        "/domain/google.com=file:verisign-domain-google.com.json",
        "/missing=file:centralnic-error-404.json,status:404",
        "/missing-empty=status:404",
        "/busy=status:429,retry-after:120",
        "/broken=status:500",
        "/kept=file:iana-dns-2026-07-14.json,cache-control:max-age=3600,expires-in:600",
        "/to-kept=status:302,location:https://rdap.test.example/kept,cache-control:no-store,"
        "expires:0,type:text/html",
        "/to-other=status:302,location:https://other.test.example/redirect/0",
        "/to-refused=status:307,location:https://refused.test.example/",
        "/to-plain-other=status:301,location:http://other.test.example/",
    };
    return options;
}

class HttpsGetTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        server = new FakeHttpsServer(ServerOptions());
        plainHttp = new FakeWhoisServer(ServerScript::Reply(kPlainHttpReply));
        refusing = new RefusingPort;
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
        delete plainHttp;
        plainHttp = nullptr;
        delete refusing;
        refusing = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(server->IsReady()) << server->Problem();
        ASSERT_TRUE(plainHttp->IsListening());
    }

    // kHost and kOtherHost reach the server on 443, kHost the plain-http
    // responder on 80, kRefusedHost a port that refuses.
    static HttpsSeams Seams() {
        HttpsSeams seams = server->Seams({kHost, kOtherHost});
        seams.connectTo.push_back(std::string(kHost) + ":80:127.0.0.1:" + plainHttp->PortText());
        seams.connectTo.push_back(std::string(kRefusedHost) +
                                  ":443:127.0.0.1:" + std::to_string(refusing->Port()));
        return seams;
    }
    static std::string Url(const std::string& path) {
        return std::string("https://") + kHost + path;
    }

    static FakeHttpsServer* server;
    static FakeWhoisServer* plainHttp;
    static RefusingPort* refusing;
};

FakeHttpsServer* HttpsGetTest::server = nullptr;
FakeWhoisServer* HttpsGetTest::plainHttp = nullptr;
RefusingPort* HttpsGetTest::refusing = nullptr;

const auto kNeverStop = [] { return false; };

#ifdef _WIN32
// Wine's WinHTTP reports every certificate it refuses as a failed TLS
// handshake (ERROR_WINHTTP_SECURE_CHANNEL_ERROR), without the
// SECURE_FAILURE flags by which Windows tells the causes apart: under Wine
// they can only be seen as a failed handshake.
constexpr HttpsOutcome kWrongName = HttpsOutcome::TlsHandshakeFailed;
constexpr HttpsOutcome kUntrusted = HttpsOutcome::TlsHandshakeFailed;
#else
constexpr HttpsOutcome kWrongName = HttpsOutcome::CertificateWrongName;
constexpr HttpsOutcome kUntrusted = HttpsOutcome::CertificateUntrusted;
#endif

struct OutcomeCase {
    const char* name;
    std::string url;  // a path on kHost, or a whole URL
    HttpsOutcome outcome;
    long status;
    std::string reason;
    std::string bodyFile;  // the exact body expected, when given
    std::uint32_t timeLimitMs;
    std::string host;  // where a failure is reported
    std::string retryAfter;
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
    EXPECT_EQ(reply.host, c.host);
    EXPECT_EQ(reply.retryAfter, c.retryAfter);
    if (!c.bodyFile.empty()) {
        EXPECT_EQ(reply.body, ReadRdapReplyFile(c.bodyFile));
    }
    if (c.outcome != HttpsOutcome::Ok) {
        EXPECT_TRUE(reply.body.empty());
    }
    // No case may reach plain http, which would answer.
    EXPECT_TRUE(plainHttp->Requests().empty()) << plainHttp->Requests().front();
}

constexpr std::uint32_t kDefault = 0;
// More than the 8-second default: a limit this long must not count as past.
constexpr std::uint32_t kLong = 200000;

INSTANTIATE_TEST_SUITE_P(
    HttpsGet, Outcome,
    testing::Values(
        // name, URL, outcome, status, reason, body file, time limit, host,
        // Retry-After
        OutcomeCase{"RecordArrivesByteForByte", "/domain/google.com", HttpsOutcome::Ok, 200, "OK",
                    "verisign-domain-google.com.json", kDefault, "", ""},
        OutcomeCase{"NotFoundKeepsItsErrorBody", "/missing", HttpsOutcome::Ok, 404, "Not Found",
                    "centralnic-error-404.json", kDefault, "", ""},
        OutcomeCase{"NotFoundWithEmptyBody", "/missing-empty", HttpsOutcome::Ok, 404, "Not Found",
                    "", kDefault, "", ""},
        OutcomeCase{"TooManyRequestsSaysWhenToRetry", "/busy", HttpsOutcome::Ok, 429,
                    "Too Many Requests", "", kDefault, "", "120"},
        OutcomeCase{"ServerError", "/broken", HttpsOutcome::Ok, 500, "Internal Server Error", "",
                    kDefault, "", ""},
        OutcomeCase{"FiveRedirectsAreFollowed", "/redirect/5", HttpsOutcome::Ok, 200, "OK", "",
                    kDefault, "", ""},
        OutcomeCase{"LongTimeLimitIsNotPastAlready", "/redirect/1", HttpsOutcome::Ok, 200, "OK", "",
                    kLong, "", ""},
        OutcomeCase{"SixthRedirectIsRefused", "/redirect/6", HttpsOutcome::TooManyRedirects, 0, "",
                    "", kDefault, kHost, ""},
        OutcomeCase{"RedirectToHttpIsRefused", "/redirect-http", HttpsOutcome::RedirectNotHttps, 0,
                    "", "", kDefault, kHost, ""},
        OutcomeCase{"RefusedRedirectNamesItsSender", "/to-plain-other",
                    HttpsOutcome::RedirectNotHttps, 0, "", "", kDefault, kHost, ""},
        OutcomeCase{"PlainHttpUrlIsNeverAsked", "http://rdap.test.example/redirect/0",
                    HttpsOutcome::NotHttps, 0, "", "", kDefault, kHost, ""},
        OutcomeCase{"UpperCaseHttpUrlIsNeverAsked", "HTTP://rdap.test.example/redirect/0",
                    HttpsOutcome::NotHttps, 0, "", "", kDefault, kHost, ""},
        OutcomeCase{"CertificateForAnotherName", "https://other.test.example/redirect/0",
                    kWrongName, 0, "", "", kDefault, kOtherHost, ""},
        OutcomeCase{"RedirectToAnotherNamesServer", "/to-other", kWrongName, 0, "", "", kDefault,
                    kOtherHost, ""},
        OutcomeCase{"RedirectToARefusingServer", "/to-refused", HttpsOutcome::ConnectFailed, 0, "",
                    "", kDefault, kRefusedHost, ""},
        OutcomeCase{"RefusedConnection", "https://refused.test.example/",
                    HttpsOutcome::ConnectFailed, 0, "", "", kDefault, kRefusedHost, ""},
        // A name that does not resolve is not a refused connection.
        OutcomeCase{"UnresolvableName", "https://" + kUnresolvableHost + "/",
                    HttpsOutcome::ResolveFailed, 0, "", "", kDefault, kUnresolvableHost, ""},
        OutcomeCase{"TwoMebibytesWithLengthAreTooLarge", "/huge", HttpsOutcome::TooLarge, 0, "", "",
                    kDefault, kHost, ""},
        OutcomeCase{"TwoMebibytesInChunksAreTooLarge", "/huge-chunked", HttpsOutcome::TooLarge, 0,
                    "", "", kDefault, kHost, ""},
        OutcomeCase{"ResetMidBody", "/reset-body", HttpsOutcome::ReceiveFailed, 0, "", "", kDefault,
                    kHost, ""},
        OutcomeCase{"ClosedMidBody", "/close-body", HttpsOutcome::ReceiveFailed, 0, "", "",
                    kDefault, kHost, ""},
        OutcomeCase{"SilentServerTimesOut", "/stall", HttpsOutcome::TimedOut, 0, "", "", 300, kHost,
                    ""},
        OutcomeCase{"TrickleIsCutByTheLimit", "/trickle", HttpsOutcome::TimedOut, 0, "", "", 600,
                    kHost, ""}),
    CaseName());

// A Location of a query alone keeps the whole path it came from.
TEST_F(HttpsGetTest, QueryOnlyRedirectKeepsThePath) {
    const HttpsReply reply = HttpsGet(Url("/dir/query-redirect"), kNeverStop, Seams());
    ASSERT_EQ(reply.outcome, HttpsOutcome::Ok);
    EXPECT_EQ(reply.body, "{}");
    const std::vector<std::string> paths = server->Paths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.back(), "/dir/query-redirect?p=2");
}

#ifndef _WIN32
// TLS 1.3 is used where the system has it: no fixed list of versions stands
// in its way. (Wine's WinHTTP does not negotiate TLS 1.3 even when asked, so
// the Windows build cannot show it here.)
TEST(HttpsGetTls, ServerOfTls13AloneIsReached) {
    FakeHttpsServer::Options options;
    options.tls13Only = true;
    const FakeHttpsServer server(options);
    ASSERT_TRUE(server.IsReady()) << server.Problem();
    const HttpsReply reply = HttpsGet(std::string("https://") + kHost + "/redirect/0", kNeverStop,
                                      server.Seams({kHost}));
    EXPECT_EQ(reply.outcome, HttpsOutcome::Ok);
    EXPECT_EQ(reply.body, "{}");
}
#endif

// A server whose CA the client is not told to trust: the same certificate
// chain that passes above must now be refused.
TEST(HttpsGetTrust, CaOutsideTheSystemStoreFails) {
    FakeHttpsServer::Options options;
    options.trustCa = false;
    const FakeHttpsServer untrusted(options);
    ASSERT_TRUE(untrusted.IsReady()) << untrusted.Problem();
    const HttpsReply reply = HttpsGet(std::string("https://") + kHost + "/redirect/0", kNeverStop,
                                      untrusted.Seams({kHost}));
    EXPECT_EQ(reply.outcome, kUntrusted);
    EXPECT_EQ(reply.host, kHost);
    EXPECT_EQ(reply.status, 0);
    EXPECT_TRUE(reply.body.empty());
    EXPECT_EQ(untrusted.Paths().size(), 0u);
}

// How long a reply may be kept, and its type, come up as the final response
// sent them; a redirect's own headers are not the answer's.
TEST_F(HttpsGetTest, ExpiresAndCacheControlComeFromTheFinalResponse) {
    for (const char* path : {"/kept", "/to-kept"}) {
        SCOPED_TRACE(path);
        const HttpsReply reply = HttpsGet(Url(path), kNeverStop, Seams());
        ASSERT_EQ(reply.outcome, HttpsOutcome::Ok);
        EXPECT_EQ(reply.cacheControl, "max-age=3600");
        // An HTTP date: "Thu, 14 Jul 2026 10:12:00 GMT".
        EXPECT_EQ(reply.expires.size(), 29u) << reply.expires;
        EXPECT_TRUE(reply.expires.ends_with(" GMT")) << reply.expires;
        EXPECT_EQ(reply.contentType, "application/rdap+json");
    }
    const HttpsReply plain = HttpsGet(Url("/redirect/0"), kNeverStop, Seams());
    EXPECT_EQ(plain.expires, "");
    EXPECT_EQ(plain.cacheControl, "");
}

TEST_F(HttpsGetTest, AsksForRdapJsonAndNamesTheProgram) {
    const HttpsReply reply = HttpsGet(Url("/echo"), kNeverStop, Seams());
    ASSERT_EQ(reply.outcome, HttpsOutcome::Ok);
    EXPECT_NE(reply.body.find("Accept: application/rdap+json, application/json;q=0.9\n"),
              std::string::npos)
        << reply.body;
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
