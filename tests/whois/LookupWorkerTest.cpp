// Whole lookups: the worker against chains of loopback servers, writing into
// a recording sink.
#include <gtest/gtest.h>
#include <settings/BuildSettings.h>

#include <atomic>
#include <thread>

#include "CaseName.h"
#include "FailureCases.h"
#include "FakeSink.h"
#include "FakeWhoisServer.h"
#include "GoogleChain.h"
#include "LoopbackRoutes.h"
#include "ReplyLines.h"
#include "TestSockets.h"
#include "Wait.h"
#include "WorkerCalls.h"
#include "platform/core/NamedEvent.h"
#include "platform/core/Thread.h"
#include "whois/LookupJob.h"
#include "whois/QueryType.h"
#include "whois/StopSignal.h"

namespace {

using namespace std::chrono_literals;

const std::string kRoot = kRootWhoisServer;
const std::string kRegistry = kRegistryWhoisServer;
// The chain test routes this name to its third server, so it has to be the host that the
// registry's recorded reply names as registrar.
constexpr char kRegistrar[] = "whois.markmonitor.com";

// Common ground of the lookups below. A test starts loopback servers, gives them host names
// through `routes`, has `Job` build a lookup and `Run` carry it out, then compares the calls
// recorded in `sink` and the requests each server received. Servers are locals of the test, so the
// worker has to end before the test body does.
class LookupWorkerTest : public testing::Test {
  protected:
    // The worker looks at the same named event, so `stop.Set()` reaches a running lookup although
    // nothing in its job refers to this member.
    NamedEvent stop = NamedEvent::CreateOrOpen(StopSignalName());
    LoopbackRoutes routes;
    // Shared with the job: the test can still read the recorded calls after the worker has deleted
    // the job that wrote them.
    std::shared_ptr<FakeSink> sink = std::make_shared<FakeSink>();

    // Returns a job that the worker will own and delete; a test that built one and never started a
    // worker would leak it. With the server left at "default server" the lookup begins at `kRoot`,
    // which is why the tests that omit it route that name. `recursive` is 1 to follow referrals
    // and 0 to stop after the first reply.
    LookupJob* Job(const std::string& query, int queryType = QueryType::Domain,
                   const std::string& server = "default server", int recursive = 1) {
        auto* job = new LookupJob{LookupRequest{query, queryType, server, recursive}, sink, {}};
        // Host names are looked up in the test's routes, so a real name such as `kRoot` leads to a
        // loopback server.
        job->seams.resolve = routes.Resolver();
        return job;
    }

    // Runs the worker on a thread of its own and waits for it to end.
    void Run(LookupJob* job) {
        // `job` dangles once the worker is done, so its seams have to be set before this call. The
        // join also means that the sink and the servers' request lists are complete when `Run`
        // returns.
        std::thread worker(&LookupWorker, job);
        worker.join();
    }
};

TEST_F(LookupWorkerTest, ThreeServerChainOfRealReplies) {
    const GoogleChain chain;
    routes.Route(kRoot, chain.rootServer)
        .Route(kRegistry, chain.registryServer)
        .Route(kRegistrar, chain.registrarServer);

    Run(Job("google.com"));

    // The registrar names itself: the chain ends there, as finished.
    const Calls expected = Join({Banner(kRoot),
                                 ReplyLines(chain.root),
                                 Banner(kRegistry),
                                 ReplyLines(chain.registry),
                                 Banner(kRegistrar),
                                 ReplyLines(chain.registrar),
                                 {FakeSink::kFinished, FakeSink::kIdle}});
    EXPECT_EQ(sink->Calls(), expected);
    EXPECT_EQ(chain.rootServer.Requests(), Calls{"google.com\r\n"});
    // Only the registry gets the "domain " keyword; the root and the registrar are sent the bare
    // name. One request in each list also shows that no server was asked twice.
    EXPECT_EQ(chain.registryServer.Requests(), Calls{"domain google.com\r\n"});
    EXPECT_EQ(chain.registrarServer.Requests(), Calls{"google.com\r\n"});

    // The transcript byte for byte: every line followed by CR LF, so the
    // registry's CRLF lines stand as CR CR LF.
    const std::string transcript = TranscriptOf(expected);
    EXPECT_EQ(sink->Transcript(), transcript);
    EXPECT_NE(transcript.find("Registrar WHOIS Server: whois.markmonitor.com\r\r\n"),
              std::string::npos);
}

// An address that ARIN hands on to APNIC: the ARIN server is asked first and
// its "ReferralServer: whois://" line leads to APNIC, asked with the same query.
TEST_F(LookupWorkerTest, ArinReferralServerLeadsToApnic) {
    const std::string arin = ReadReplyFile("arin_ip_144_referral-apnic_2014.txt");
    // The positions in the preset list matter: entry 4 has to be the host that the recorded ARIN
    // reply refers to, or `apnicFake` would not be the server asked next.
    const std::string arinServer = kPresetServers[3];
    const std::string apnicServer = kPresetServers[4];
    const std::string apnic = "inetnum:        144.130.0.0 - 144.140.255.255\nsource: APNIC\n";
    const FakeWhoisServer arinFake(ServerScript::Reply(arin));
    const FakeWhoisServer apnicFake(ServerScript::Reply(apnic));
    routes.Route(arinServer, arinFake).Route(apnicServer, apnicFake);

    Run(Job("144.134.121.81", QueryType::Ip, arinServer));

    EXPECT_EQ(sink->Calls(), Join({Banner(arinServer),
                                   ReplyLines(arin),
                                   Banner(apnicServer),
                                   ReplyLines(apnic),
                                   {FakeSink::kFinished, FakeSink::kIdle}}));
    EXPECT_EQ(arinFake.Requests(), Calls{"144.134.121.81\r\n"});
    EXPECT_EQ(apnicFake.Requests(), Calls{"144.134.121.81\r\n"});
}

// A referral on another port or through rwhois is shown, never followed.
struct UnfollowedCase {
    const char* name;
    // The whole referral line without its line feed, which the test adds.
    const char* line;
};

// `WithParamInterface` adds only the parameter. `TestWithParam` would bring in a second
// `testing::Test` beside the one `LookupWorkerTest` already derives from.
class ArinUnfollowed : public LookupWorkerTest,
                       public testing::WithParamInterface<UnfollowedCase> {};

TEST_P(ArinUnfollowed, ChainEndsAtArin) {
    const std::string reply = std::string("NetName: X\n") + GetParam().line + "\n";
    const FakeWhoisServer arinFake(ServerScript::Reply(reply));
    const FakeWhoisServer referred(ServerScript::Reply("never asked"));
    // The referred host is routed to a live server on purpose: a worker that wrongly followed the
    // line would leave a request there, which the last check would catch.
    routes.Route("whois.arin.example", arinFake).Route("rwhois.example.net", referred);

    Run(Job("192.0.2.1", QueryType::Ip, "whois.arin.example"));

    EXPECT_EQ(sink->Calls(), Join({Banner("whois.arin.example"),
                                   ReplyLines(reply),
                                   {FakeSink::kFinished, FakeSink::kIdle}}));
    EXPECT_TRUE(referred.Requests().empty());
}

// The rows separate the two reasons for not following: the first has the whois scheme with port
// 4321, the third has port 43 with the rwhois scheme, and the second has both the other scheme and
// the other port.
INSTANTIATE_TEST_SUITE_P(
    LookupWorker, ArinUnfollowed,
    testing::Values(UnfollowedCase{"OtherPort", "ReferralServer: whois://rwhois.example.net:4321"},
                    UnfollowedCase{"Rwhois", "ReferralServer:  rwhois://rwhois.example.net:4321/"},
                    UnfollowedCase{"RwhoisOnWhoisPort",
                                   "ReferralServer: rwhois://rwhois.example.net:43"}),
    CaseName());

struct LoopCase {
    const char* name;
    std::string rootReply;    // what the first server answers
    std::string secondReply;  // what the second answers, if asked
    // Exchanges expected before the chain ends, counted by their banners.
    int passes;
};

class ReferralLoop : public LookupWorkerTest, public testing::WithParamInterface<LoopCase> {};

TEST_P(ReferralLoop, ServerAskedBeforeEndsTheChain) {
    const FakeWhoisServer first(ServerScript::Reply(GetParam().rootReply));
    const FakeWhoisServer second(ServerScript::Reply(GetParam().secondReply));
    routes.Route("first.example", first).Route("second.example", second);
    Run(Job("example.com", QueryType::Domain, "first.example"));
    const Calls calls = sink->Calls();
    // A banner holds the rule twice, so two passes must show four rules. A third pass, back to a
    // server already asked, would make it six.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), kRule), 2 * GetParam().passes);
    // The last call makes the window idle and the one before it tells how the lookup ended:
    // meeting a known server counts as finished, not as a failure.
    EXPECT_EQ(calls.end()[-2], FakeSink::kFinished);
    EXPECT_EQ(first.Requests().size(), 1u);
}

// In the one-pass rows the second server is not asked, so its reply is empty. "FIRST.Example"
// against "first.example" shows that hosts are compared without regard to case.
INSTANTIATE_TEST_SUITE_P(
    LookupWorker, ReferralLoop,
    testing::Values(LoopCase{"NamesItself", "whois:        first.example\n", "", 1},
                    LoopCase{"NamesItselfInOtherCase", "Whois Server: FIRST.Example\r\n", "", 1},
                    LoopCase{"SecondReferBackToFirst", "whois:        second.example\n",
                             "Registrar WHOIS Server: first.example\r\n", 2},
                    LoopCase{"SecondNamesItself", "whois:        second.example\n",
                             "whois:        second.example\n", 2}),
    CaseName());

// A chain of distinct servers, each naming the next up to the last: the
// lookup follows ten of them, then says so and ends as finished, every reply
// kept. Servers past the chain's end are there, so that a lookup that goes
// too far meets one of ours rather than the resolver.
struct LongChainCase {
    const char* name;
    int last;  // the server that names no further one
    int passes;
    bool capped;  // whether the cap's line is written
};

class LongChain : public LookupWorkerTest, public testing::WithParamInterface<LongChainCase> {};

TEST_P(LongChain, PortFortyThreeChainStopsAfterTenServers) {
    const LongChainCase& c = GetParam();
    constexpr int kServers = 14;
    const auto name = [](int n) { return "s" + std::to_string(n) + ".example"; };
    const auto referral = [&](int n) { return "Whois Server: " + name(n + 1) + "\r"; };
    std::vector<std::unique_ptr<FakeWhoisServer>> servers;
    for (int n = 1; n <= kServers; ++n) {
        const std::string reply =
            "reply " + std::to_string(n) + "\n" + (n < c.last ? referral(n) + "\n" : std::string());
        servers.push_back(std::make_unique<FakeWhoisServer>(ServerScript::Reply(reply)));
        routes.Route(name(n), *servers.back());
    }
    Run(Job("example.com", QueryType::Domain, name(1)));

    Calls expected;
    for (int n = 1; n <= c.passes; ++n) {
        expected = Join({expected,
                         Banner(name(n)),
                         {"reply " + std::to_string(n)},
                         n < c.last ? Calls{referral(n), ""} : Calls{""}});
    }
    if (c.capped) expected.push_back("Referral chain longer than 10 servers: not followed further");
    expected.push_back(FakeSink::kFinished);
    expected.push_back(FakeSink::kIdle);
    EXPECT_EQ(sink->Calls(), expected);
    for (int n = c.passes + 1; n <= kServers; ++n) {
        EXPECT_TRUE(servers[static_cast<std::size_t>(n - 1)]->Requests().empty())
            << name(n) << " was asked";
    }
}

INSTANTIATE_TEST_SUITE_P(LookupWorker, LongChain,
                         testing::Values(LongChainCase{"TenServersEndingOnTheirOwn", 10, 10, false},
                                         LongChainCase{"TenthNamesAnEleventh", 11, 10, true},
                                         LongChainCase{"FarLongerChain", 14, 10, true}),
                         CaseName());

// A referral host spelt as a number the resolver would read as an address,
// or localhost: the reply names no further server, and the chain ends there
// as finished. A server routed under that spelling is never asked.
struct SpellingCase {
    const char* name;
    const char* host;
};

class NumericReferral : public LookupWorkerTest,
                        public testing::WithParamInterface<SpellingCase> {};

TEST_P(NumericReferral, EndsTheChainAsFinished) {
    const std::string reply = std::string("whois:        ") + GetParam().host + "\n";
    const FakeWhoisServer first(ServerScript::Reply(reply));
    const FakeWhoisServer trap(ServerScript::Reply("never asked"));
    routes.Route("first.example", first).Route(GetParam().host, trap);
    Run(Job("example.com", QueryType::Domain, "first.example"));
    EXPECT_EQ(sink->Calls(), Join({Banner("first.example"),
                                   {reply.substr(0, reply.size() - 1), ""},
                                   {FakeSink::kFinished, FakeSink::kIdle}}));
    EXPECT_TRUE(trap.Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(LookupWorker, NumericReferral,
                         testing::Values(SpellingCase{"Decimal", "2130706433"},
                                         SpellingCase{"HexShortForm", "0x7f.1"},
                                         SpellingCase{"Octal", "0177.0.0.1"},
                                         SpellingCase{"Localhost", "localhost"}),
                         CaseName());

TEST_F(LookupWorkerTest, RecursionOffMakesOnePassDespiteAReferral) {
    const FakeWhoisServer first(ServerScript::Reply("whois:        second.example\n"));
    const FakeWhoisServer second(ServerScript::Reply("never asked"));
    routes.Route("first.example", first).Route("second.example", second);
    Run(Job("example.com", QueryType::Domain, "first.example", 0));
    // The empty string is what follows the reply's final line feed; a reply without one has no
    // such line.
    EXPECT_EQ(sink->Calls(),
              Join({Banner("first.example"),
                    {"whois:        second.example", "", FakeSink::kFinished, FakeSink::kIdle}}));
    EXPECT_TRUE(second.Requests().empty());
}

TEST_F(LookupWorkerTest, NameServerLookupIsOnePassToTheRegistry) {
    const FakeWhoisServer registry(ServerScript::Reply("Whois Server: whois.r.example\r\n"));
    const FakeWhoisServer registrar(ServerScript::Reply("never asked"));
    routes.Route(kRegistry, registry).Route("whois.r.example", registrar);
    // Both the server and the recursion flag given here are overridden: the registry is asked
    // instead of first.example, and the referral in its reply is not followed.
    Run(Job("ns1.example.com", QueryType::NameServer, "first.example", 1));
    EXPECT_EQ(registry.Requests(), Calls{"nameserver ns1.example.com\r\n"});
    EXPECT_TRUE(registrar.Requests().empty());
    EXPECT_EQ(sink->Calls().end()[-2], FakeSink::kFinished);
}

TEST_F(LookupWorkerTest, EmptyReplyShowsBannerAndOneEmptyLine) {
    // A connection closed without a byte is an empty reply, so the lookup ends as finished and
    // shows no error text.
    const FakeWhoisServer server(ServerScript::CloseAtOnce());
    routes.Route(kRoot, server);
    Run(Job("example.com"));
    EXPECT_EQ(sink->Calls(), Join({Banner(kRoot), {"", FakeSink::kFinished, FakeSink::kIdle}}));
}

// --- failed ends -----------------------------------------------------------

class FailedEnd : public LookupWorkerTest, public testing::WithParamInterface<FailureCase> {
  protected:
    // Handed to `Arrange` and kept in the fixture, so that whatever it holds lasts until the
    // worker has been joined.
    FailureServers servers;
};

TEST_P(FailedEnd, FailureTextAfterTheBannerThenIdle) {
    // The `string_view` makes this a comparison of characters; two `const char*` would be compared
    // by address.
    if (std::string_view(GetParam().name) == "Reset" && !ConnectionsCanBeReset()) {
        GTEST_SKIP()
            << "this system closes a zero-linger socket in order, so no reset can be staged";
    }
    LookupJob* job = Job("example.com", QueryType::Domain, "failing.example");
    // The seams belong to the job, so a case can only change them between `Job` and `Run`.
    GetParam().Arrange("failing.example", routes, job->seams, servers);
    Run(job);
    EXPECT_EQ(sink->Calls(), Join({Banner("failing.example"), {GetParam().text, FakeSink::kIdle}}));
}

INSTANTIATE_TEST_SUITE_P(LookupWorker, FailedEnd, testing::ValuesIn(kFailureCases), CaseName());

TEST_F(LookupWorkerTest, UnresolvableFirstServerNamedInBannerThenErrorSocket) {
    // The message about the address goes to standard output and not to the window, whose calls are
    // compared separately below.
    testing::internal::CaptureStdout();
    Run(Job("example.com", QueryType::Domain, "no-such-host.invalid"));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Invalid address no-such-host.invalid"),
              std::string::npos);
    EXPECT_EQ(sink->Calls(),
              Join({Banner("no-such-host.invalid"), {"Error socket!", FakeSink::kIdle}}));
}

// The second server stays silent; its 8 seconds pass at its first receive
// attempt that finds nothing, while the first exchange sees no time pass.
TEST_F(LookupWorkerTest, SecondExchangeTimesOut) {
    const FakeWhoisServer first(ServerScript::Reply("whois:        second.example\n"));
    const FakeWhoisServer second(ServerScript::Silent());
    routes.Route(kRoot, first).Route("second.example", second);
    LookupJob* job = Job("example.com");
    // Still for the first exchange; once the second server has the request
    // every read is 9 s past the one before, whichever read starts the limit.
    auto reads = std::make_shared<std::atomic<std::uint32_t>>(0);
    // The reads after the second request give 9000, 18000, 27000 and so on, so any two of them lie
    // further apart than the 8000 ms limit. The counter is shared because the lambda may be
    // copied; `second` may be captured by reference because `Run` joins the worker before it goes
    // away.
    job->seams.tick = [reads, &second] {
        return second.Requests().empty() ? 0u : reads->fetch_add(1) * 9000u + 9000u;
    };
    Run(job);
    EXPECT_EQ(sink->Calls(), Join({Banner(kRoot),
                                   {"whois:        second.example", ""},
                                   Banner("second.example"),
                                   {"Time out!", FakeSink::kIdle}}));
}

// --- stops ---------------------------------------------------------------------

TEST_F(LookupWorkerTest, StopBeforeTheFirstPassWritesOnlyTheCancelText) {
    const FakeWhoisServer server(ServerScript::Reply("never\n"));
    routes.Route(kRoot, server);
    stop.Set();
    Run(Job("example.com"));
    // A stop met between exchanges gives this text, with blank lines before it and no exclamation
    // mark; a stop met while receiving gives "User canceled!".
    EXPECT_EQ(sink->Calls(), (Calls{"\r\n\r\nUser canceled", FakeSink::kIdle}));
    EXPECT_EQ(sink->Transcript(), "\r\n\r\nUser canceled\r\n");
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(LookupWorkerTest, StopDuringReceiveEndsWithUserCanceledAfterTheBanner) {
    const FakeWhoisServer server(ServerScript::Silent());
    routes.Route(kRoot, server);
    std::thread worker(&LookupWorker, Job("example.com"));
    // Waiting for the request puts the stop after the banner and the sending. Set earlier, it
    // could end the lookup before its first pass and give the other cancel text.
    const bool asked = server.WaitForRequests(1, 5s);
    stop.Set();
    // Joined before asserting: a thread left running would end the program.
    worker.join();
    ASSERT_TRUE(asked) << "the server was never asked";
    EXPECT_EQ(sink->Calls(), Join({Banner(kRoot), {"User canceled!", FakeSink::kIdle}}));
}

// The window marks the lookup stopped, then a newer lookup resets the shared
// signal before this worker meets its stop: it must stay stopped.
TEST_F(LookupWorkerTest, StoppedLookupStaysStoppedAfterSignalIsResetAgain) {
    const FakeWhoisServer server(ServerScript::Silent());
    routes.Route(kRoot, server);
    std::thread worker(&LookupWorker, Job("example.com"));
    const bool asked = server.WaitForRequests(1, 5s);
    // The mark has to be made before the signal is pulsed: a worker that misses the short time
    // between `Set` and `Reset` then still finds its own sink canceled.
    sink->canceled = true;
    stop.Set();
    stop.Reset();
    worker.join();
    ASSERT_TRUE(asked) << "the server was never asked";
    EXPECT_EQ(sink->Calls(), Join({Banner(kRoot), {"User canceled!", FakeSink::kIdle}}));
}

TEST_F(LookupWorkerTest, LookupCanceledThroughItsSinkBeforeTheFirstPass) {
    const FakeWhoisServer server(ServerScript::Reply("never\n"));
    routes.Route(kRoot, server);
    // The shared signal stays clear here, so the sink's mark alone has to stop the lookup.
    sink->canceled = true;
    Run(Job("example.com"));
    EXPECT_EQ(sink->Calls(), (Calls{"\r\n\r\nUser canceled", FakeSink::kIdle}));
}

TEST_F(LookupWorkerTest, StopBetweenPassesEndsWithoutTheNextBanner) {
    const FakeWhoisServer first(ServerScript::Reply("whois:        second.example\nlast line"));
    const FakeWhoisServer second(ServerScript::Reply("never\n"));
    routes.Route(kRoot, first).Route("second.example", second);
    // The reply has no final line feed, so "last line" is the last call of the first pass.
    // Stopping from inside that call places the stop exactly between the two exchanges, with no
    // timing involved.
    sink->OnAppend([&](const std::string& line) {
        if (line == "last line") {
            stop.Set();
        }
    });
    Run(Job("example.com"));
    EXPECT_EQ(sink->Calls(), Join({Banner(kRoot),
                                   {"whois:        second.example", "last line"},
                                   {"\r\n\r\nUser canceled", FakeSink::kIdle}}));
    EXPECT_TRUE(second.Requests().empty());
}

TEST_F(LookupWorkerTest, StopAfterTheLastExchangeCancelsInsteadOfFinishing) {
    const FakeWhoisServer server(ServerScript::Reply("only line"));
    routes.Route(kRoot, server);
    sink->OnAppend([&](const std::string& line) {
        if (line == "only line") {
            // The reply names no further server, so without this mark the next call would be the
            // finished text. The cancel text takes its place.
            sink->canceled = true;
        }
    });
    Run(Job("example.com"));
    EXPECT_EQ(sink->Calls(),
              Join({Banner(kRoot), {"only line", "\r\n\r\nUser canceled", FakeSink::kIdle}}));
}

// --- a window that takes nothing more ----------------------------------------

class RefusingWindow : public LookupWorkerTest, public testing::WithParamInterface<std::size_t> {};

// Whatever call the window refuses first, the worker makes no call after it.
TEST_P(RefusingWindow, WorkerEndsAtTheFirstRefusedCall) {
    const FakeWhoisServer first(ServerScript::Reply("whois:        second.example\nx\n"));
    const FakeWhoisServer second(ServerScript::Reply("y"));
    routes.Route(kRoot, first).Route("second.example", second);
    sink->AcceptOnly(GetParam());
    Run(Job("example.com"));
    // Unrefused the run makes 4 + 3 + 4 + 1 line calls, then finished and idle.
    EXPECT_EQ(sink->Calls().size(), GetParam() + 1);
}

// The refused call is, in turn: the first and second of the first banner, the first and second
// reply line, one inside the second banner, the second server's "y", the finished text and the
// idle call.
INSTANTIATE_TEST_SUITE_P(LookupWorker, RefusingWindow,
                         testing::Values<std::size_t>(0, 1, 4, 5, 8, 11, 12, 13),
                         [](const testing::TestParamInfo<std::size_t>& row) {
                             return "AfterCall" + std::to_string(row.param);
                         });

TEST_F(LookupWorkerTest, RefusedFailureTextIsFollowedByNothing) {
    // The name resolves to an empty list of addresses, so the lookup fails without any server
    // having to run.
    routes.Route(kRoot, AddressList{});
    sink->AcceptOnly(4);  // the banner only
    Run(Job("example.com"));
    EXPECT_EQ(sink->Calls(), Join({Banner(kRoot), {"Error socket!"}}));
}

// --- on a thread of its own ------------------------------------------------

TEST_F(LookupWorkerTest, StartedWithBeginThreadOwnsAndDeletesItsJob) {
    const FakeWhoisServer server(ServerScript::Reply("reply"));
    routes.Route(kRoot, server);
    // Watches the sink without keeping it alive, so its expiry shows that the job's share is gone.
    std::weak_ptr<FakeSink> watched = sink;
    ASSERT_TRUE(BeginThread(&LookupWorker, Job("example.com")));
    // This thread cannot be joined, so the idle call marks the end of the transcript. The job may
    // still exist at that moment, which is why its deletion is waited for separately.
    ASSERT_TRUE(sink->WaitForIdle(10s));
    EXPECT_EQ(sink->Calls(),
              Join({Banner(kRoot), {"reply", FakeSink::kFinished, FakeSink::kIdle}}));
    // Once the job is deleted only this test holds the sink.
    sink.reset();
    EXPECT_TRUE(WaitUntil("the worker to delete its job and the sink with it",
                          [&] { return watched.expired(); }));
}

}  // namespace
