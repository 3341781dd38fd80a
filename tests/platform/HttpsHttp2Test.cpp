// HttpsGet against a server that speaks HTTP/2 only (nghttpd, which refuses
// a client that does not offer h2): HTTP/2 has no reason phrase, and the rest
// must work over it as over HTTP/1.1.
#include <gtest/gtest.h>

#include "CaseName.h"
#include "FakeHttpsServer.h"
#include "platform/core/HttpsGet.h"

namespace {

constexpr char kHost[] = "rdap.test.example";
constexpr char kOtherHost[] = "other.test.example";

class HttpsHttp2Test : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        FakeHttpsServer::Options options;
        options.http2 = true;
        options.routes = {
            "/domain/google.com=file:verisign-domain-google.com.json",
            // nghttpd sends a folder's address on to the folder's index.
            "/folder/index.html=file:verisign-domain-google.com.json",
        };
        server = new FakeHttpsServer(options);
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server->IsReady()) << server->Problem(); }

    static FakeHttpsServer* server;
};

FakeHttpsServer* HttpsHttp2Test::server = nullptr;

struct Http2Case {
    const char* name;
    std::string url;
    HttpsOutcome outcome;
    long status;
    bool wholeRecord;  // the body is the google.com record byte for byte
    std::string host;
};

class Http2Outcome : public HttpsHttp2Test, public testing::WithParamInterface<Http2Case> {};

TEST_P(Http2Outcome, IsTypedAsExpected) {
    const Http2Case& c = GetParam();
    const HttpsReply reply = HttpsGet(
        c.url, [] { return false; }, server->Seams({kHost, kOtherHost}));
    EXPECT_EQ(reply.outcome, c.outcome);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.reason, "");  // none on the wire: never made up here
    EXPECT_EQ(reply.host, c.host);
    if (c.wholeRecord) {
        EXPECT_EQ(reply.body, ReadRdapReplyFile("verisign-domain-google.com.json"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    HttpsGet, Http2Outcome,
    testing::Values(
        // name, URL, outcome, status, whole record, host
        Http2Case{"Record", "https://rdap.test.example/domain/google.com", HttpsOutcome::Ok, 200,
                  true, ""},
        Http2Case{"NotFoundHasNoReasonPhrase", "https://rdap.test.example/domain/missing.com",
                  HttpsOutcome::Ok, 404, false, ""},
        Http2Case{"RedirectIsFollowed", "https://rdap.test.example/folder", HttpsOutcome::Ok, 200,
                  true, ""},
        Http2Case{"TooLarge", "https://rdap.test.example/huge", HttpsOutcome::TooLarge, 0, false,
                  kHost},
        Http2Case{"CertificateForAnotherName", "https://other.test.example/domain/google.com",
                  HttpsOutcome::CertificateWrongName, 0, false, kOtherHost}),
    CaseName());

}  // namespace
