// TLS on Windows: which versions a request asks for on each system, and what
// the user reads when the handshake fails, against the tests' own HTTPS
// server on loopback.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "CaseName.h"
#include "FakeHttpsServer.h"
#include "HttpsTls.h"
#include "UnderWine.h"
#include "platform/core/HttpsGet.h"

namespace {

constexpr char kHost[] = "rdap.test.example";
constexpr DWORD kSsl3 = WINHTTP_FLAG_SECURE_PROTOCOL_SSL3;
constexpr DWORD kTls10 = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1;
constexpr DWORD kTls11 = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_1;
constexpr DWORD kTls12 = WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2;

struct VersionCase {
    const char* name;
    SystemTls system;
    DWORD asked;  // 0: the system's own
    bool lacksTls12;
};

class Versions : public testing::TestWithParam<VersionCase> {};

// An administrator's DefaultSecureProtocols stands wherever it has TLS 1.2,
// and is only ever added to: it is never replaced by a list of our own.
TEST_P(Versions, AreTheSystemsOwnWithTls12Added) {
    const VersionCase& c = GetParam();
    EXPECT_EQ(TlsVersionsToAsk(c.system), c.asked);
    EXPECT_EQ(LacksTls12(c.system), c.lacksTls12);
}

INSTANTIATE_TEST_SUITE_P(
    HttpsTls, Versions,
    testing::Values(
        VersionCase{"WindowsXp", {5, 1, std::nullopt}, kSsl3 | kTls10, true},
        VersionCase{"WindowsXpIgnoresAnAdministratorsList", {5, 1, kTls12}, kSsl3 | kTls10, true},
        VersionCase{"Server2003", {5, 2, std::nullopt}, kSsl3 | kTls10, true},
        VersionCase{"VistaGetsTls12Added", {6, 0, std::nullopt}, kSsl3 | kTls10 | kTls12, false},
        VersionCase{"Windows7GetsTls12Added", {6, 1, std::nullopt}, kSsl3 | kTls10 | kTls12, false},
        VersionCase{"Windows7AdministratorWithTls12", {6, 1, kTls11 | kTls12}, 0, false},
        VersionCase{"Windows7AdministratorWithoutTls12", {6, 1, kTls11}, kTls11 | kTls12, false},
        VersionCase{"Windows8AdministratorWithTls12Alone", {6, 2, kTls12}, 0, false},
        VersionCase{"Windows81", {6, 3, std::nullopt}, 0, false},
        VersionCase{"Windows81AdministratorIsLeftAlone", {6, 3, kTls10}, 0, false},
        VersionCase{"Windows10", {10, 0, std::nullopt}, 0, false}),
    CaseName());

struct FailureCase {
    const char* name;
    DWORD error;
    DWORD flags;  // WINHTTP_CALLBACK_STATUS_FLAG_* reported before the error
    std::optional<HttpsOutcome> outcome;
};

class Failure : public testing::TestWithParam<FailureCase> {};

// Where Windows names several faults of one certificate, the untrusted chain
// is told first: a wrong name from an unknown authority proves nothing.
TEST_P(Failure, IsNamedForWhatItIs) {
    const FailureCase& c = GetParam();
    EXPECT_EQ(TlsFailure(c.error, c.flags), c.outcome);
}

INSTANTIATE_TEST_SUITE_P(
    HttpsTls, Failure,
    testing::Values(
        FailureCase{
            "UnknownAuthorityAndWrongName", ERROR_WINHTTP_SECURE_FAILURE,
            WINHTTP_CALLBACK_STATUS_FLAG_INVALID_CA | WINHTTP_CALLBACK_STATUS_FLAG_CERT_CN_INVALID,
            HttpsOutcome::CertificateUntrusted},
        FailureCase{"WrongNameAlone", ERROR_WINHTTP_SECURE_FAILURE,
                    WINHTTP_CALLBACK_STATUS_FLAG_CERT_CN_INVALID,
                    HttpsOutcome::CertificateWrongName},
        FailureCase{"ExpiredCertificate", ERROR_WINHTTP_SECURE_FAILURE,
                    WINHTTP_CALLBACK_STATUS_FLAG_CERT_DATE_INVALID,
                    HttpsOutcome::CertificateUntrusted},
        FailureCase{"SecureFailureWithoutCertificateFlags", ERROR_WINHTTP_SECURE_FAILURE,
                    WINHTTP_CALLBACK_STATUS_FLAG_SECURITY_CHANNEL_ERROR,
                    HttpsOutcome::TlsHandshakeFailed},
        FailureCase{"ChannelError", ERROR_WINHTTP_SECURE_CHANNEL_ERROR, 0,
                    HttpsOutcome::TlsHandshakeFailed},
        FailureCase{"ClientCertificateNeeded", ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED, 0,
                    HttpsOutcome::ClientCertificateAsked},
        FailureCase{"RefusedConnectionIsNotTls", ERROR_WINHTTP_CANNOT_CONNECT, 0, std::nullopt},
        FailureCase{"UnresolvedNameIsNotTls", ERROR_WINHTTP_NAME_NOT_RESOLVED, 0, std::nullopt}),
    CaseName());

struct ServerCase {
    const char* name;
    FakeHttpsServer::Options options;
    HttpsOutcome outcome;
    // Wine's WinHTTP reports a server's request for a client certificate
    // as any failed handshake (its TLS sends an empty certificate, which
    // the server refuses); Windows reports ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED.
    HttpsOutcome outcomeUnderWine;
};

FakeHttpsServer::Options Tls13Only() {
    FakeHttpsServer::Options options;
    options.tls13Only = true;
    return options;
}

FakeHttpsServer::Options AsksForClientCertificate() {
    FakeHttpsServer::Options options;
    options.clientCertificate = true;
    return options;
}

class Handshake : public testing::TestWithParam<ServerCase> {};

// Connected, but no secure connection: the line says so, naming the host,
// instead of reading as a cable fault. (Wine's WinHTTP speaks no TLS 1.3, so
// a server of TLS 1.3 alone is one it cannot agree with.)
TEST_P(Handshake, FailureHasItsOwnOutcome) {
    const ServerCase& c = GetParam();
    const FakeHttpsServer server(c.options);
    ASSERT_TRUE(server.IsReady()) << server.Problem();
    const HttpsReply reply = HttpsGet(
        std::string("https://") + kHost + "/redirect/0", [] { return false; },
        server.Seams({kHost}));
    EXPECT_EQ(reply.outcome, UnderWine() ? c.outcomeUnderWine : c.outcome);
    EXPECT_EQ(reply.host, kHost);
    EXPECT_TRUE(reply.body.empty());
    EXPECT_TRUE(server.Paths().empty());
    // This system has TLS 1.2: the request must not have said otherwise.
    EXPECT_FALSE(LastTlsChoice().lacksTls12);
}

INSTANTIATE_TEST_SUITE_P(
    HttpsTls, Handshake,
    testing::Values(ServerCase{"ServerOfTls13Alone", Tls13Only(), HttpsOutcome::TlsHandshakeFailed,
                               HttpsOutcome::TlsHandshakeFailed},
                    ServerCase{"ServerAsksForAClientCertificate", AsksForClientCertificate(),
                               HttpsOutcome::ClientCertificateAsked,
                               HttpsOutcome::TlsHandshakeFailed}),
    CaseName());

}  // namespace
