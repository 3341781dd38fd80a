// One whois exchange against scripted loopback servers.
#include <gtest/gtest.h>
#include <settings/BuildSettings.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "CaseName.h"
#include "FakeWhoisServer.h"
#include "LoopbackRoutes.h"
#include "TestSockets.h"
#include "platform/core/NamedEvent.h"
#include "whois/LookupFailure.h"
#include "whois/QueryType.h"
#include "whois/StopSignal.h"
#include "whois/WhoisClient.h"

namespace {

using namespace std::chrono_literals;

// Runs WhoisClient::Exchange over real loopback sockets and checks its result, the fields it
// leaves and the bytes the server got. The fixture sets the client up and replaces its name lookup
// with a route table, so a made-up host name leads to a scripted server, a refusing port or an
// unanswered one. Where time matters, a test also replaces the client's clock before calling
// Exchange. Stops come from the named stop signal or from the client's own cancelTest. A client
// can be exchanged again without a new Setup, and then asks the server its last reply referred to.
constexpr char kServerName[] = "whois.test.example";

// Reads the buffer as a C string, so the text ends at the first zero byte even when bytesReceived
// counts more.
std::string ReplyText(const WhoisClient& client) {
    return std::string(client.reply.data());
}

class Exchange : public testing::Test {
  protected:
    // The stop signal exists (clear) in every test, as after the window's
    // first lookup; tests set it through this handle.
    NamedEvent stop = NamedEvent::CreateOrOpen(StopSignalName());
    LoopbackRoutes routes;
    WhoisClient client;

    // Returns the client so that a test can change one more field in the same statement, as in
    // PrepareFor(server).recursive = 0. Such changes have to come after this call, which passes
    // its own values to Setup, recursion on among them.
    WhoisClient& Prepare(const std::string& server, int queryType = QueryType::Domain,
                         const std::string& query = "example.com") {
        client.Setup(query, queryType, server, 1);
        client.seams.resolve = routes.Resolver();
        return client;
    }
    WhoisClient& PrepareFor(const FakeWhoisServer& server) {
        routes.Route(kServerName, server);
        return Prepare(kServerName);
    }
};

// --- the request line -------------------------------------------------------

struct RequestCase {
    const char* name;
    int queryType;
    std::string server;
    std::string query;
    std::string request;  // bytes the server must receive
};

// WithParamInterface adds just the parameter. TestWithParam would bring in testing::Test a second
// time beside the one from Exchange.
class RequestLine : public Exchange, public testing::WithParamInterface<RequestCase> {};

TEST_P(RequestLine, ServerReceivesExactBytes) {
    const RequestCase& c = GetParam();
    const FakeWhoisServer server(ServerScript::Reply("ok\n"));
    ASSERT_TRUE(server.IsListening());
    // Both names lead to the same server, so the request arrives whether Setup keeps the row's
    // host or replaces it with the registry. The "default server" rows depend on the second route.
    routes.Route(c.server, server);
    routes.Route(kRegistryWhoisServer, server);  // where NameServer and Registrar go
    Prepare(c.server, c.queryType, c.query);
    ASSERT_EQ(client.Exchange(), 0);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], c.request);
}

const std::string kRegistry = kRegistryWhoisServer;

// The keyword depends on kind and host together: Domain gets "domain " at the registry, in
// whatever letter case the host is written, and nothing elsewhere, while Ip and Raw go without one
// even there. The last row holds %s, %d, a tab and bytes above 127, which must arrive as they are,
// so the query may never serve as a format string.
INSTANTIATE_TEST_SUITE_P(
    Exchange, RequestLine,
    testing::Values(RequestCase{"DomainToOtherServerNoKeyword", QueryType::Domain,
                                "whois.other.example", "example.com", "example.com\r\n"},
                    RequestCase{"DomainToRegistry", QueryType::Domain, kRegistry, "example.com",
                                "domain example.com\r\n"},
                    RequestCase{"DomainToRegistryInOtherCase", QueryType::Domain,
                                "WHOIS.Verisign-GRS.com", "example.com", "domain example.com\r\n"},
                    RequestCase{"NameServer", QueryType::NameServer, "default server",
                                "ns1.example.com", "nameserver ns1.example.com\r\n"},
                    RequestCase{"Registrar", QueryType::Registrar, "default server",
                                "Example Registrar, Inc.", "registrar Example Registrar, Inc.\r\n"},
                    RequestCase{"IpToRegistryNoKeyword", QueryType::Ip, kRegistry, "192.0.2.1",
                                "192.0.2.1\r\n"},
                    RequestCase{"RawToRegistryNoKeyword", QueryType::Raw, kRegistry, "=example.com",
                                "=example.com\r\n"},
                    RequestCase{"RegistryOlderNameNoKeyword", QueryType::Domain, "whois.crsnic.net",
                                "example.com", "example.com\r\n"},
                    RequestCase{"QueryBytesUnchanged", QueryType::Domain, "whois.other.example",
                                "caf\xc3\xa9 %s %d\tx", "caf\xc3\xa9 %s %d\tx\r\n"}),
    CaseName());

// --- replies that arrive --------------------------------------------------

struct ReplyCase {
    const char* name;
    ServerScript script;
    std::string reply;  // what the client holds as reply text
    std::int32_t bytesReceived;
    std::string referral;  // empty: none
};

class Replies : public Exchange, public testing::WithParamInterface<ReplyCase> {};

// Exchange must report success and close its socket for each of these replies, an empty one
// included. Without a referral the client's server stays the one just asked; with one it is
// already the next host when Exchange returns.
TEST_P(Replies, HeldWholeWithReferral) {
    const ReplyCase& c = GetParam();
    const FakeWhoisServer server(c.script);
    ASSERT_TRUE(server.IsListening());
    PrepareFor(server).recursive = 0;
    ASSERT_EQ(client.Exchange(), 0);
    EXPECT_FALSE(client.failed);
    EXPECT_EQ(ReplyText(client), c.reply);
    EXPECT_EQ(client.bytesReceived, c.bytesReceived);
    EXPECT_EQ(client.sock.Get(), -1);
    if (c.referral.empty()) {
        EXPECT_FALSE(client.hasReferral);
        EXPECT_EQ(client.server, kServerName);
    } else {
        // Recorded although the lookup is not recursive.
        EXPECT_TRUE(client.hasReferral);
        EXPECT_EQ(client.server, c.referral);
        EXPECT_STREQ(client.referralHost.data(), c.referral.c_str());
    }
}

const std::string kCrlfReply = "Domain: example.com\r\nWhois Server: whois.r.example\r\n";
const std::string kHost300(300, 'h');
// 36 is the full length: 6 for "before", 1 for the zero, 29 for the line after it. The explicit
// count keeps the bytes behind the zero, which must be counted as received but not searched for a
// referral.
const std::string kWithZero("before\0Whois Server: hidden.example\n", 36);

// SplitWrites cuts both the blanks after "whois:" and the host name, so the referral can be found
// only in the joined text: 8 + 21 + 8 = 37 bytes. The 300-byte host gives 14 + 300 + 1 = 315
// bytes, which are held whole, yet so long a name is not taken as a referral. A host at the very
// end of the text counts without a line feed, and a server naming itself still counts as a
// referral.
INSTANTIATE_TEST_SUITE_P(
    Exchange, Replies,
    testing::Values(
        ReplyCase{"LfLines", ServerScript::Reply("a\nb\n"), "a\nb\n", 4, ""},
        ReplyCase{"CrlfLinesReferralWithoutCarriageReturn", ServerScript::Reply(kCrlfReply),
                  kCrlfReply, static_cast<std::int32_t>(kCrlfReply.size()), "whois.r.example"},
        ReplyCase{"ClosedAtOnce", ServerScript::CloseAtOnce(), "", 0, ""},
        ReplyCase{"SplitWrites",
                  ServerScript()
                      .Write("whois:  ")
                      .Pause(30ms)
                      .Write("      whois.split.exa")
                      .Pause(30ms)
                      .Write("mple\nend"),
                  "whois:        whois.split.example\nend", 37, "whois.split.example"},
        ReplyCase{"ZeroByteEndsTheText", ServerScript::Reply(kWithZero), "before", 36, ""},
        ReplyCase{"ReferralHostOf300Bytes", ServerScript::Reply("Whois Server: " + kHost300 + "\n"),
                  "Whois Server: " + kHost300 + "\n", 315, ""},
        ReplyCase{"ReferralWithoutLineFeed", ServerScript::Reply("x\nwhois:        last.example"),
                  "x\nwhois:        last.example", 28, "last.example"},
        ReplyCase{"ReplyNamesItsOwnServer",
                  ServerScript::Reply(std::string("Whois Server: ") + kServerName + "\n"),
                  std::string("Whois Server: ") + kServerName + "\n", 33, kServerName}),
    CaseName());

// The server never ends the stream, so the client has to stop by itself, and a full buffer is a
// success, not a failure. 65534 bytes are 3854 whole lines of 17 and 16 bytes more, so the text
// ends just before a line feed.
TEST_F(Exchange, EndlessReplyStopsAtAFullBuffer) {
    const FakeWhoisServer server(ServerScript::EndlessStream("0123456789abcdef\n"));
    ASSERT_TRUE(server.IsListening());
    ASSERT_EQ(PrepareFor(server).Exchange(), 0);
    EXPECT_EQ(client.bytesReceived, 65534);
    EXPECT_EQ(client.reply[65534], '\0');  // still a terminated text
    EXPECT_EQ(std::strlen(client.reply.data()), 65534u);
    EXPECT_EQ(std::string(client.reply.data(), 17), "0123456789abcdef\n");
    EXPECT_FALSE(client.hasReferral);
}

TEST_F(Exchange, OutcomeOfEarlierReplyIsResetByTheNext) {
    const FakeWhoisServer referring(ServerScript::Reply("whois:        next.example\n"));
    const FakeWhoisServer plain(ServerScript::Reply("short"));
    routes.Route("next.example", plain);
    ASSERT_EQ(PrepareFor(referring).Exchange(), 0);
    ASSERT_TRUE(client.hasReferral);
    // No Setup in between: the first exchange has already put "next.example" into client.server.
    // The second reply has 5 bytes against 27 in the first, so anything left uncleared would show
    // behind "short".
    ASSERT_EQ(client.Exchange(), 0);
    EXPECT_FALSE(client.hasReferral);
    EXPECT_EQ(client.server, "next.example");
    // The buffer was cleared: nothing of the longer first reply is left.
    EXPECT_EQ(ReplyText(client), "short");
    EXPECT_EQ(client.bytesReceived, 5);
}

// --- failures -------------------------------------------------------------

void ExpectFailure(const WhoisClient& client, int result, int failure, const std::string& server) {
    // What every failed exchange must leave behind: no bytes counted, even if part of a reply had
    // arrived, no referral, a closed socket and the server that was asked. The client comes in by
    // reference, so callers may run Exchange inside the argument list and the checks still see the
    // state after it.
    EXPECT_NE(result, 0);
    EXPECT_TRUE(client.failed);
    EXPECT_EQ(client.failure, failure);
    EXPECT_EQ(client.bytesReceived, 0);
    EXPECT_FALSE(client.hasReferral);
    EXPECT_EQ(client.server, server);
    EXPECT_EQ(client.sock.Get(), -1);
}

TEST_F(Exchange, ResetMidReplyIsReceiveError) {
    if (!ConnectionsCanBeReset()) {
        GTEST_SKIP()
            << "this system closes a zero-linger socket in order, so no reset can be staged";
    }
    // The script breaks off in the middle of a line. ExpectFailure then demands a byte count of 0,
    // so a broken reply is not passed on as a short one.
    const FakeWhoisServer server(ServerScript::ResetAfter("Domain Name: EXAMPLE.COM\r\nRegis"));
    ASSERT_TRUE(server.IsListening());
    ExpectFailure(client, PrepareFor(server).Exchange(), LookupFailure::ReceiveError, kServerName);
}

TEST_F(Exchange, RefusedPortIsSocketError) {
    const RefusingPort refusing;
    routes.Route(kServerName, AddressList{refusing.Endpoint()});
    ExpectFailure(client, Prepare(kServerName).Exchange(), LookupFailure::SocketError, kServerName);
}

TEST_F(Exchange, EveryAddressRefusingIsSocketError) {
    const RefusingPort first;
    const RefusingPort second;
    routes.Route(kServerName, AddressList{first.Endpoint(), second.Endpoint()});
    ExpectFailure(client, Prepare(kServerName).Exchange(), LookupFailure::SocketError, kServerName);
}

// Here the name lookup itself succeeds but yields an empty list, so there is nothing to connect to
// and the outcome is the same as for refused addresses.
TEST_F(Exchange, NoAddressAtAllIsSocketError) {
    routes.Route(kServerName, AddressList{});
    ExpectFailure(client, Prepare(kServerName).Exchange(), LookupFailure::SocketError, kServerName);
}

// A refusal ends the exchange only when no address is left: the second entry answers and the
// result is 0.
TEST_F(Exchange, RefusedAddressIsFollowedByTheNext) {
    const RefusingPort refusing;
    const FakeWhoisServer server(ServerScript::Reply("second\n"));
    routes.Route(kServerName, AddressList{refusing.Endpoint(), server.Endpoint()});
    ASSERT_EQ(Prepare(kServerName).Exchange(), 0);
    EXPECT_EQ(ReplyText(client), "second\n");
}

TEST_F(Exchange, UnresolvableNameIsSocketErrorWithOneLineOnStandardOutput) {
    const std::string host = "no-such-host.invalid";
    AddressList unused;
    // The error number differs between systems, so it is asked for first and then expected in the
    // printed line.
    const int code = ResolveIPv4(host.c_str(), "43", unused);
    ASSERT_NE(code, 0);
    testing::internal::CaptureStdout();
    const int result = Prepare(host).Exchange();
    // The capture ends before the checks, so that their own messages are not swallowed by it.
    const std::string printed = testing::internal::GetCapturedStdout();
    ExpectFailure(client, result, LookupFailure::SocketError, host);
    EXPECT_EQ(printed, "Invalid address " + host + ", getaddrinfo() failed with error code " +
                           std::to_string(code) + "\n");
}

// --- the connect phase ----------------------------------------------------

// A counter that moves on by a fixed step each time it is read.
std::function<std::uint32_t()> SteppingClock(std::uint32_t step) {
    // Shared, because a std::function may be copied and all copies must go on with the same count.
    // The first reading is already one step: 1000, then 2000, and so on.
    auto now = std::make_shared<std::uint32_t>(0);
    return [now, step] { return *now += step; };
}

TEST_F(Exchange, UnansweredAddressIsGivenUpAndTheNextTried) {
    const UnansweredPort unanswered;
    const FakeWhoisServer server(ServerScript::Reply("answered\n"));
    routes.Route(kServerName, AddressList{unanswered.Endpoint(), server.Endpoint()});
    // The same clock runs on into the receive phase, where each reading uses up another 1000 of
    // the 8000 ms allowed there. The reply therefore has to be ready within a few readings, which
    // is why this server answers without a pause.
    Prepare(kServerName).seams.tick = SteppingClock(1000);  // 20 s pass in ~20 slices
    ASSERT_EQ(client.Exchange(), 0);
    EXPECT_EQ(ReplyText(client), "answered\n");
}

TEST_F(Exchange, OnlyUnansweredAddressIsSocketError) {
    const UnansweredPort unanswered;
    routes.Route(kServerName, AddressList{unanswered.Endpoint()});
    Prepare(kServerName).seams.tick = SteppingClock(1000);
    ExpectFailure(client, client.Exchange(), LookupFailure::SocketError, kServerName);
}

// --- stops ----------------------------------------------------------------

TEST_F(Exchange, StopBeforeTheFirstAddressCancelsWithoutConnecting) {
    // The server is listening and would answer, so a missing request can only mean that the client
    // did not ask. The 200 ms at the end leave time for a late one to show up.
    const FakeWhoisServer server(ServerScript::Reply("never\n"));
    stop.Set();
    ExpectFailure(client, PrepareFor(server).Exchange(), LookupFailure::Canceled, kServerName);
    EXPECT_FALSE(server.WaitForRequests(1, 200ms));
}

// The name is resolved before the first stop test, so a stop that is already set does not turn
// this failure into Canceled. The output is captured just to keep the printed line out of the test
// log.
TEST_F(Exchange, StopWhileNameDoesNotResolveIsSocketError) {
    stop.Set();
    testing::internal::CaptureStdout();
    const int result = Prepare("no-such-host.invalid").Exchange();
    testing::internal::GetCapturedStdout();
    ExpectFailure(client, result, LookupFailure::SocketError, "no-such-host.invalid");
}

TEST_F(Exchange, CallerStopTestAloneCancelsBeforeTheFirstAddress) {
    const FakeWhoisServer server(ServerScript::Reply("never\n"));
    PrepareFor(server).cancelTest = [] { return true; };
    ExpectFailure(client, client.Exchange(), LookupFailure::Canceled, kServerName);
}

TEST_F(Exchange, StopDuringConnectWaitCancels) {
    const UnansweredPort unanswered;
    routes.Route(kServerName, AddressList{unanswered.Endpoint()});
    // The first test comes before the address; every later one falls
    // between the slices of the connect wait.
    auto tests = std::make_shared<std::atomic<int>>(0);
    // Tests 1 and 2 answer no and test 3 answers yes. The count of exactly 3 also shows that the
    // client asks no further once it has been told to stop.
    Prepare(kServerName).cancelTest = [tests] { return ++*tests >= 3; };
    ExpectFailure(client, client.Exchange(), LookupFailure::Canceled, kServerName);
    EXPECT_EQ(tests->load(), 3);
}

// Runs the exchange on a thread, sets a stop once the server has the request,
// and returns the exchange's result.
int ExchangeStoppedDuringReceive(WhoisClient& client, const FakeWhoisServer& server,
                                 const std::function<void()>& stopNow) {
    int result = -1;
    std::thread worker([&] { result = client.Exchange(); });
    // A missing request is only noted here and checked after the join. Leaving the function
    // earlier would destroy a running std::thread, which ends the whole program.
    const bool requested = server.WaitForRequests(1, 5s);
    stopNow();
    worker.join();
    EXPECT_TRUE(requested);
    return result;
}

// The server sends one line and then keeps the connection open, so the client is still receiving
// when the stop comes. The line already sent must not count in the failed result.
TEST_F(Exchange, StopSignalDuringReceiveCancels) {
    const FakeWhoisServer server(ServerScript().Write("partial reply\n").Hold());
    PrepareFor(server);
    const int result = ExchangeStoppedDuringReceive(client, server, [&] { stop.Set(); });
    ExpectFailure(client, result, LookupFailure::Canceled, kServerName);
}

TEST_F(Exchange, CallerStopDuringReceiveCancelsWhileSignalIsClear) {
    const FakeWhoisServer server(ServerScript::Silent());
    // Atomic, because the exchange reads it on its own thread while the test sets it from this
    // one.
    std::atomic<bool> canceled{false};
    PrepareFor(server).cancelTest = [&] { return canceled.load(); };
    const int result = ExchangeStoppedDuringReceive(client, server, [&] { canceled = true; });
    ExpectFailure(client, result, LookupFailure::Canceled, kServerName);
    EXPECT_FALSE(stop.IsSet());
}

// --- the time limit -------------------------------------------------------

// Reads `start` first and `later` ever after: the receive phase starts its
// limit at the first reading, since a loopback connect needs none.
std::function<std::uint32_t()> JumpingClock(std::uint32_t start, std::uint32_t later) {
    // The count is shared so that a copy of the function does not start again with the first
    // reading.
    auto reads = std::make_shared<int>(0);
    return [reads, start, later] { return (*reads)++ == 0 ? start : later; };
}

struct LimitCase {
    const char* name;
    std::uint32_t start;
    std::uint32_t elapsed;
    bool timesOut;
};

class TimeLimit : public Exchange, public testing::WithParamInterface<LimitCase> {};

TEST_P(TimeLimit, OverLimitOnlyPast8000ms) {
    const LimitCase& c = GetParam();
    // The reply comes after a few receive attempts have found nothing.
    const FakeWhoisServer server(ServerScript().Pause(150ms).Write("late\n"));
    // Without the pause the reply could be there at the first attempt, and the limit would never
    // be compared. For start 5000 and elapsed 8000 the clock reads 5000 once and 13000 from then
    // on.
    PrepareFor(server).seams.tick = JumpingClock(c.start, c.start + c.elapsed);
    const int result = client.Exchange();
    if (c.timesOut) {
        ExpectFailure(client, result, LookupFailure::Timeout, kServerName);
    } else {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(ReplyText(client), "late\n");
    }
}

// The wrap rows start 4096 below the top of 32 bits, so 8000 later the clock reads 3904. Unsigned
// subtraction still gives 8000, whereas comparing the clock with start + 8000 would go wrong here.
INSTANTIATE_TEST_SUITE_P(Exchange, TimeLimit,
                         testing::Values(LimitCase{"Exactly8000IsNotOver", 5000, 8000, false},
                                         LimitCase{"At8001", 5000, 8001, true},
                                         LimitCase{"Exactly8000AcrossTheWrap", 0xFFFFF000u, 8000,
                                                   false},
                                         LimitCase{"At8001AcrossTheWrap", 0xFFFFF000u, 8001, true}),
                         CaseName());

TEST_F(Exchange, TimeLimitWinsOverAStopFoundAtTheSameAttempt) {
    const FakeWhoisServer server(ServerScript::Silent());
    // Stop tests: before the address, before the first receive attempt; the
    // stop comes while that attempt finds nothing and the limit is past.
    int tests = 0;
    PrepareFor(server).cancelTest = [&] { return ++tests > 2; };
    client.seams.tick = JumpingClock(0, 9000);
    // At that point both reasons hold: 9000 ms are past the 8000 allowed and the third stop test
    // would say yes. Timeout is expected, so after an empty attempt the limit has to be looked at
    // before the stop.
    ExpectFailure(client, client.Exchange(), LookupFailure::Timeout, kServerName);
}

// These two run on the real clock and take their 8 seconds.
TEST_F(Exchange, SilentServerTimesOut) {
    const FakeWhoisServer server(ServerScript::Silent());
    ExpectFailure(client, PrepareFor(server).Exchange(), LookupFailure::Timeout, kServerName);
}

TEST_F(Exchange, TrickleLongerThanTheLimitTimesOutThoughDataArrives) {
    // 20 pieces, one every 500 ms: data keep coming for 10 s.
    const FakeWhoisServer server(ServerScript::Trickle(std::string(200, 'x'), 10, 500ms));
    // The limit counts from the start of the receive phase, not from the last data. It strikes
    // after about 16 of the 20 pieces, and the bytes received by then are dropped.
    ExpectFailure(client, PrepareFor(server).Exchange(), LookupFailure::Timeout, kServerName);
}

}  // namespace
