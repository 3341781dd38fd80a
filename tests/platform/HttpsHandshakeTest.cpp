// On libcurl, a connection made but no TLS agreed on over it is told apart
// from a connection never made and from a certificate refused: servers on
// loopback that answer a TLS greeting with plain text, or hang up on it.
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "FakeWhoisServer.h"
#include "platform/core/HttpsGet.h"

namespace {

constexpr char kHost[] = "rdap.test.example";

struct HandshakeCase {
    const char* name;
    ServerScript script;
};

class Handshake : public testing::TestWithParam<HandshakeCase> {};

TEST_P(Handshake, FailureIsNotAFailedConnection) {
    const FakeWhoisServer server(GetParam().script);
    ASSERT_TRUE(server.IsListening());
    HttpsSeams seams;
    seams.connectTo = {std::string(kHost) + ":443:127.0.0.1:" + server.PortText()};
    const HttpsReply reply = HttpsGet(
        std::string("https://") + kHost + "/domain/example.com", [] { return false; }, seams);
    EXPECT_EQ(reply.outcome, HttpsOutcome::TlsHandshakeFailed);
    EXPECT_EQ(reply.host, kHost);
    EXPECT_TRUE(reply.body.empty());
}

INSTANTIATE_TEST_SUITE_P(
    HttpsGet, Handshake,
    testing::Values(
        HandshakeCase{"PlainHttpOnTheTlsPort",
                      ServerScript::Reply("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}")},
        HandshakeCase{"HangsUpOnTheGreeting", ServerScript::CloseAtOnce()}),
    CaseName());

}  // namespace
