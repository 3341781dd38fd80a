// The line a user reads when an RDAP request gave nothing to show: what
// happened and at which host, in words a support desk can act on.
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "RdapSamples.h"
#include "platform/core/PublicSuffix.h"
#include "whois/rdap/RdapLookup.h"

namespace {

// The host in this address is the one a line names when the reply carries none. The name at its
// end is already a registered one, so a registry's 404 for it gives the plain line without a hint
// to look up another name.
constexpr char kUrl[] = "https://rdap.example.net/rdap/domain/example.com";

HttpsReply Outcome(HttpsOutcome outcome, std::string host = "") {
    HttpsReply reply;
    reply.outcome = outcome;
    reply.host = std::move(host);
    return reply;
}

// A system without the needed HTTPS functions. An empty function name stands for the whole DLL
// being absent, which changes the wording from a lacking function to a file that is not in the
// system folder.
HttpsReply Lacking(std::string dll, std::string function) {
    HttpsReply reply;
    reply.outcome = HttpsOutcome::SystemLacksHttps;
    reply.lackingDll = std::move(dll);
    reply.lackingFunction = std::move(function);
    return reply;
}

// An answer that did arrive, whatever its status: outcome Ok says only that the exchange worked,
// so a 404 or 503 is built here too. The arguments are positional, so a row that gives just a
// Retry-After must pass an empty body and reason before it. The host stays unset, and the lines
// take it from the URL.
HttpsReply Answer(long status, std::string body = "", std::string reason = "",
                  std::string retryAfter = "") {
    HttpsReply reply;
    reply.outcome = HttpsOutcome::Ok;
    reply.status = status;
    reply.body = std::move(body);
    reply.reason = std::move(reason);
    reply.retryAfter = std::move(retryAfter);
    return reply;
}

struct LineCase {
    const char* name;
    HttpsReply reply;
    // What the request was for, which can change the line for the same reply: a 404 with the same
    // body reads as not registered for kRegistry and as RDAP error 404 for kRecord.
    RdapAsked asked;
    // Compared in full, so the punctuation and the doubled spaces left by a replaced line end are
    // part of what is checked.
    std::string line;
};

class RdapFailure : public testing::TestWithParam<LineCase> {};

TEST_P(RdapFailure, SaysWhatHappenedAndWhere) {
    // Each row is run against the same URL; a row that expects another host must put it in its
    // reply.
    EXPECT_EQ(RdapFailureLine(GetParam().reply, kUrl, GetParam().asked), GetParam().line);
}

// Short names for the tables here and below. The rows about the bootstrap registry spell out
// RdapAsked::Bootstrap themselves.
constexpr RdapAsked kRegistry = RdapAsked::RegistryDomain;
constexpr RdapAsked kRecord = RdapAsked::Record;

// For an error status the words are chosen in steps. The server's title and description come
// first, joined by a colon, with the parts of the description joined by spaces. Then comes the
// standard phrase, so 503 with Busy Busy reads Service Unavailable. Then the status line's phrase,
// kept for 418. Last comes a general word for the class: 599 is Server Error, and 499 is Client
// Error because a blank phrase counts as none. Carriage return and line feed each become one
// space, so text from a server cannot start a second line.
INSTANTIATE_TEST_SUITE_P(
    RdapLookup, RdapFailure,
    testing::Values(
        // Failures before an answer; the host where it happened, a
        // redirect's target included, else the URL's.
        LineCase{"ConnectFailed", Outcome(HttpsOutcome::ConnectFailed), kRegistry,
                 "Could not connect to rdap.example.net"},
        LineCase{"TimedOut", Outcome(HttpsOutcome::TimedOut), kRegistry,
                 "No answer from rdap.example.net in time"},
        LineCase{"ReceiveFailed", Outcome(HttpsOutcome::ReceiveFailed), kRecord,
                 "The connection to rdap.example.net broke during the reply"},
        LineCase{"HttpOnly", Outcome(HttpsOutcome::NotHttps, "rdap.cctld.kg"), kRegistry,
                 "rdap.cctld.kg offers RDAP only over plain http: not used"},
        LineCase{"UntrustedCertificate", Outcome(HttpsOutcome::CertificateUntrusted), kRegistry,
                 "The certificate of rdap.example.net is not trusted: not connected"},
        LineCase{"CertificateForAnotherName",
                 Outcome(HttpsOutcome::CertificateWrongName, "mirror.example.org"), kRecord,
                 "The certificate of mirror.example.org is issued to another name: "
                 "not connected"},
        LineCase{"RedirectToHttp", Outcome(HttpsOutcome::RedirectNotHttps), kRegistry,
                 "rdap.example.net redirected to plain http: not followed"},
        LineCase{"RedirectTargetStaysOneLine",
                 Outcome(HttpsOutcome::RedirectNotHttps, "evil.example\r\nX"), kRegistry,
                 "evil.example  X redirected to plain http: not followed"},
        LineCase{"TooManyRedirects", Outcome(HttpsOutcome::TooManyRedirects, "loop.example"),
                 kRegistry, "More than 5 redirects, the last from loop.example: not followed"},
        LineCase{"TooLarge", Outcome(HttpsOutcome::TooLarge), kRecord,
                 "The reply from rdap.example.net is larger than 1 MiB: not shown"},
        LineCase{"Canceled", Outcome(HttpsOutcome::Canceled), kRegistry, "User canceled!"},
        // This system's HTTPS library, not the server: no host is named.
        LineCase{"SystemLacksAFunction", Lacking("winhttp.dll", "WinHttpGetProxyForUrl"), kRegistry,
                 "RDAP is not available on this system: winhttp.dll lacks WinHttpGetProxyForUrl"},
        LineCase{"SystemLacksTheDll", Lacking("winhttp.dll", ""), RdapAsked::Bootstrap,
                 "RDAP is not available on this system: winhttp.dll is not in the system folder"},
        // Answers that are no record.
        LineCase{"NotRdapJson", Answer(200, "<html>"), kRecord,
                 "The reply from rdap.example.net is not RDAP JSON"},
        LineCase{"NotABootstrapRegistry", Answer(200, "{}"), RdapAsked::Bootstrap,
                 "The reply from rdap.example.net is not an RDAP bootstrap registry"},
        LineCase{"NotFoundAtTheRegistry", Answer(404, ReadRdapSample("centralnic-error-404.json")),
                 kRegistry, "Not registered at rdap.example.net"},
        LineCase{"NotFoundElsewhereKeepsTheServersWords",
                 Answer(404, ReadRdapSample("centralnic-error-404.json")), kRecord,
                 "RDAP error 404 from rdap.example.net: Object not found"},
        LineCase{"TitleAndDescription",
                 Answer(403, R"({"errorCode":403,"title":"Forbidden",)"
                             R"("description":["Rate limit exceeded","for your network"]})"),
                 kRecord,
                 "RDAP error 403 from rdap.example.net: Forbidden: Rate limit exceeded for "
                 "your network"},
        LineCase{"DescriptionAlone", Answer(400, R"({"errorCode":400,"description":["Bad name"]})"),
                 kRecord, "RDAP error 400 from rdap.example.net: Bad name"},
        LineCase{"ServerWordsStayOneLine", Answer(500, R"({"title":"Down\r\nHost: evil"})"),
                 kRecord, "RDAP error 500 from rdap.example.net: Down  Host: evil"},
        // No words from the server: the standard phrase, HTTP/2 included,
        // ahead of whatever the status line said.
        LineCase{"Http2WithoutPhrase", Answer(404), kRecord,
                 "RDAP error 404 from rdap.example.net: Not Found"},
        LineCase{"StandardPhraseOverTheStatusLine", Answer(503, "", "Busy Busy"), kRecord,
                 "RDAP error 503 from rdap.example.net: Service Unavailable"},
        LineCase{"UnknownCodeKeepsItsPhrase", Answer(418, "", "I'm a teapot"), kRecord,
                 "RDAP error 418 from rdap.example.net: I'm a teapot"},
        LineCase{"UnknownServerCodeWithoutPhrase", Answer(599), kRecord,
                 "RDAP error 599 from rdap.example.net: Server Error"},
        LineCase{"UnknownClientCodeWithBlankPhrase", Answer(499, "", " "), kRecord,
                 "RDAP error 499 from rdap.example.net: Client Error"},
        LineCase{"FinalRedirect", Answer(300), kRecord,
                 "RDAP error 300 from rdap.example.net: Redirect not followed"},
        // When to try again, if the server said.
        LineCase{"RetryAfterSeconds", Answer(429, "", "", "120"), kRegistry,
                 "RDAP error 429 from rdap.example.net: Too Many Requests; try again in 120 "
                 "seconds"},
        LineCase{"RetryAfterDate", Answer(429, "", "", "Wed, 21 Oct 2026 07:28:00 GMT"), kRegistry,
                 "RDAP error 429 from rdap.example.net: Too Many Requests; try again after "
                 "Wed, 21 Oct 2026 07:28:00 GMT"},
        LineCase{"RetryAfterOnUnavailable", Answer(503, "", "", "1"), kRecord,
                 "RDAP error 503 from rdap.example.net: Service Unavailable; try again in 1 "
                 "second"},
        LineCase{"TooManyRequestsWithoutRetryAfter", Answer(429), kRegistry,
                 "RDAP error 429 from rdap.example.net: Too Many Requests"}),
    CaseName());

// A registry's 404 says what was asked: a registered name that is not
// there, or a name under a registered one, which the registry never holds.
struct NotFoundCase {
    const char* name;
    // The name looked up, added to the URL as its last part. RdapFailureLine has no parameter for
    // it, so the name in the expected hint can only have been taken from the URL.
    std::string asked;
    RdapAsked what;
    // Either the plain not-registered line, the hint that names the registered domain to look up
    // instead, or, away from the registry, the server's error.
    std::string line;
};

// Against a pinned copy of the public-suffix list, so that the hints do not
// move when the system's list does.
class NotFound : public testing::TestWithParam<NotFoundCase> {
  protected:
    // Runs once, before the suite's first case. The chosen list is state outside the fixture,
    // which RdapFailureLine consults without being passed it, so it has to be in place before any
    // row is tried. A list that cannot be loaded is reported here rather than as a puzzling wrong
    // hint.
    static void SetUpTestSuite() { ASSERT_TRUE(UsePublicSuffixListFile(TARNBY_PINNED_PSL)); }
    // Runs once after the last case, so that the pinned file does not stay chosen for other suites
    // run in the same process.
    static void TearDownTestSuite() { UsePublicSuffixListFile(""); }
};

TEST_P(NotFound, SaysWhatWasAsked) {
    // Status and body are the same in each row, a 404 without words, so only the name and what was
    // asked for decide the line.
    EXPECT_EQ(RdapFailureLine(Answer(404), "https://rdap.example.net/v1/domain/" + GetParam().asked,
                              GetParam().what),
              GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    RdapLookup, NotFound,
    testing::Values(
        NotFoundCase{"RegisteredName", "example.com", kRegistry,
                     "Not registered at rdap.example.net"},
        NotFoundCase{"HostUnderARegisteredName", "www.example.com", kRegistry,
                     "No record of www.example.com at rdap.example.net: registries hold only "
                     "registered names; look up example.com"},
        NotFoundCase{"DeeperName", "a.b.example.com", kRegistry,
                     "No record of a.b.example.com at rdap.example.net: registries hold only "
                     "registered names; look up example.com"},
        NotFoundCase{"TopLevelDomainAlone", "com", kRegistry, "Not registered at rdap.example.net"},
        // Where names are registered is the list's to say, not the last two
        // labels.
        NotFoundCase{"UnderASecondLevelSuffix", "www.example.co.uk", kRegistry,
                     "No record of www.example.co.uk at rdap.example.net: registries hold only "
                     "registered names; look up example.co.uk"},
        NotFoundCase{"RegisteredUnderASecondLevelSuffix", "example.co.uk", kRegistry,
                     "Not registered at rdap.example.net"},
        NotFoundCase{"ExceptionToAWildcard", "www.city.kawasaki.jp", kRegistry,
                     "No record of www.city.kawasaki.jp at rdap.example.net: registries hold "
                     "only registered names; look up city.kawasaki.jp"},
        NotFoundCase{"UnderAWildcard", "a.b.kawasaki.jp", kRegistry,
                     "Not registered at rdap.example.net"},
        NotFoundCase{"PrivateRulesDoNotCount", "name.blogspot.com", kRegistry,
                     "No record of name.blogspot.com at rdap.example.net: registries hold only "
                     "registered names; look up blogspot.com"},
        NotFoundCase{"SuffixAlone", "co.uk", kRegistry, "Not registered at rdap.example.net"},
        // Anywhere but at the registry a 404 is the server's own answer.
        NotFoundCase{"RecordElsewhere", "www.example.com", kRecord,
                     "RDAP error 404 from rdap.example.net: Not Found"}),
    CaseName());

// Server text is of any length, so it is cut before it goes into the line, and the cut must not
// leave half of a UTF-8 character behind.
TEST(RdapFailureLine, LongServerWordsAreCutOnACharacterBoundary) {
    // 401 bytes in all, with the two-byte letter at bytes 300 and 301. A cut after exactly 300
    // bytes would fall between its two halves, so the text has to end at 299. Changing the number
    // of letters in front would move the letter off that spot, and the test would no longer try
    // the case it is for.
    const std::string title = std::string(299, 'a') + "\xC3\xA9" + std::string(100, 'b');
    // The title is the body's only member, so nothing from a description can follow the cut mark.
    const std::string line =
        RdapFailureLine(Answer(500, R"({"title":")" + title + "\"}"), kUrl, kRecord);
    // The narrow form of the cut title: 299 letters, then the cut mark; the
    // two-byte letter is not split.
    EXPECT_EQ(line, "RDAP error 500 from rdap.example.net: " + std::string(299, 'a') + "...");
}

}  // namespace
