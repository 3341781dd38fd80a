// The RDAP step of whole lookups: the worker against loopback whois servers
// and the tests' own HTTPS server, which answers for data.iana.org and the
// RDAP services under their real names with a CA made at test time.
#include <gtest/gtest.h>
#include <settings/BuildSettings.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <new>
#include <nlohmann/json.hpp>
#include <thread>

#include "CaseName.h"
#include "FailureCases.h"
#include "FailureServers.h"
#include "FakeClock.h"
#include "FakeHttpsServer.h"
#include "FakeSink.h"
#include "FakeWhoisServer.h"
#include "LoopbackRoutes.h"
#include "RdapBoxLines.h"
#include "ReplyLines.h"
#include "TestSockets.h"
#include "Wait.h"
#include "WorkerCalls.h"
#include "platform/core/HttpsGet.h"
#include "platform/core/NamedEvent.h"
#include "platform/core/ProcessId.h"
#include "whois/DroppedPorts.h"
#include "whois/LookupJob.h"
#include "whois/QueryType.h"
#include "whois/RenderReply.h"
#include "whois/StopSignal.h"
#include "whois/WhoisClient.h"
#include "whois/rdap/RdapBootstrapCache.h"
#include "whois/rdap/RdapClock.h"
#include "whois/rdap/RdapReply.h"

namespace {

using namespace std::chrono_literals;

// Kept as std::string so that the case tables can store these names and
// GoesOnOverRdapOnlyFromTheThinRegistry can compare a host with kRegistry by its text.
const std::string kRoot = kRootWhoisServer;
const std::string kRegistry = kRegistryWhoisServer;
constexpr char kBootstrapPath[] = "/rdap/dns.json";
// The banner shows the full URL while the HTTPS server records just the path, so a change here
// needs the same change in Routes() and in the expected path lists.
constexpr char kVerisignUrl[] = "https://rdap.verisign.com/com/v1/domain/google.com";
// The name is in upper case here, although the registry is asked in lower case for the same
// domain. The route has to match this spelling.
constexpr char kMarkMonitorUrl[] = "https://rdap.markmonitor.com/rdap/domain/GOOGLE.COM";
constexpr char kTestBase[] = "https://rdap.test.example/test/";
constexpr char kIpv4Path[] = "/rdap/ipv4.json";
constexpr char kIpv6Path[] = "/rdap/ipv6.json";
constexpr char kAsnPath[] = "/rdap/asn.json";
constexpr char kArinIpUrl[] = "https://rdap.arin.net/registry/ip/8.8.8.8";
constexpr char kArinBase[] = "https://rdap.arin.net/registry/";

// IANA's registry with services of the tests' own added: .test, .wrong
// (whose service presents a certificate made for other names),
// .unanswered (whose service never accepts a connection) and .plain (served
// over http only, as some ccTLDs are); and a malformed entry, which must
// cost nothing but itself.
std::string Bootstrap() {
    // Starting from a real registry keeps its .com entry, which the google.com lookups depend on;
    // the added services sit in the same list.
    nlohmann::json registry = nlohmann::json::parse(ReadRdapReplyFile("iana-dns-2026-07-14.json"));
    registry["services"].push_back({{"test"}, {kTestBase}});
    registry["services"].push_back({{"wrong"}, {"https://rdap.wrong.example/"}});
    registry["services"].push_back({{"unanswered"}, {"https://rdap.unanswered.example/"}});
    registry["services"].push_back({{"plain"}, {"http://rdap.plain.example/"}});
    // The malformed entry goes first and also claims "test", with a number among its names. A
    // reader that gave up at it would find no service for .test, and one that accepted it would
    // ask x.example, so the .test cases fail in either event. json::array is spelled out so that
    // the string and the number cannot be taken for an object's key and value.
    registry["services"].insert(
        registry["services"].begin(),
        nlohmann::json::array(
            {nlohmann::json::array({"test", 7}), nlohmann::json::array({"https://x.example/"})}));
    return registry.dump();
}

// IANA publishes no IPv6 sample here: Google's block at ARIN, in its shape.
const std::string kIpv6Bootstrap = R"({"version": "1.0", "services": [
  [["2001:4860::/32"], ["https://rdap.arin.net/registry/", "http://rdap.arin.net/registry/"]]]})";

// IANA's AS numbers' registry in its shape: ranges, and a service with the
// reserved third member some entries carry.
const std::string kAsnBootstrap = R"({"version": "1.0", "services": [
  [["36864-37887"], ["https://rdap.afrinic.example/rdap/"]],
  [["13312-18431", "393216-399260"], ["https://rdap.arin.net/registry/"], ["reserved"]]]})";

// A name server's and an AS number's records, in the shape of the registries'.
const std::string kNameServer = R"({"objectClassName": "nameserver", "ldhName": "NS1.GOOGLE.COM",
  "handle": "NS1-GOOGLE", "status": ["active"],
  "ipAddresses": {"v4": ["216.239.32.10"], "v6": ["2001:4860:4802:32::a"]},
  "events": [{"eventAction": "registration", "eventDate": "2002-06-07T04:00:00Z"}]})";
// 15169 lies in the range 13312-18431 of kAsnBootstrap, which leads to ARIN's base. 64512 lies in
// none of the ranges there, which is what the case without a service needs.
const std::string kAutnum = R"({"objectClassName": "autnum", "handle": "AS15169",
  "startAutnum": 15169, "endAutnum": 15169, "name": "GOOGLE", "type": "DIRECT ALLOCATION",
  "status": ["active"]})";

// A registry record that names itself as the registrar's record.
const std::string kSelfLinked = R"({"objectClassName": "domain", "ldhName": "loop.test",
  "links": [{"rel": "related", "type": "application/rdap+json",
             "href": "https://rdap.test.example/test/domain/loop.test"}]})";

std::vector<std::string> Routes() {
    return {
        std::string(kBootstrapPath) + "=file:@bootstrap.json,cache-control:max-age=3600",
        "/com/v1/domain/google.com=file:verisign-domain-google.com.json",
        "/rdap/domain/GOOGLE.COM=file:markmonitor-domain-google.com.json",
        "/test/domain/loop.test=file:@loop.json",
        "/test/domain/missing.test=file:centralnic-error-404.json,status:404",
        "/test/domain/empty404.test=status:404",
        "/test/domain/busy.test=status:429",
        "/test/domain/broken.test=status:500",
        "/test/domain/gone.test=file:centralnic-error-404.json,status:410",
        std::string(kIpv4Path) + "=file:iana-ipv4.json",
        std::string(kIpv6Path) + "=file:@ipv6.json",
        "/registry/ip/8.8.8.8=file:arin-ip-8.8.8.8.json",
        "/registry/ip/8.8.4.4=file:arin-ip-8.8.8.8.json",
        "/registry/ip/2001:4860:4860::8888=file:arin-ip-8.8.8.8.json",
        "/registry/ip/8.8.8.0/24=file:arin-ip-8.8.8.8.json",
        "/registry/ip/2001:4860::/32=file:arin-ip-8.8.8.8.json",
        std::string(kAsnPath) + "=file:@asn.json",
        "/registry/autnum/15169=file:@autnum.json",
        "/com/v1/nameserver/ns1.google.com=file:@nameserver.json",
    };
}

class RdapWorkerTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        FakeHttpsServer::Options options;
        options.names = {"data.iana.org", "rdap.verisign.com", "rdap.markmonitor.com",
                         "rdap.test.example", "rdap.arin.net"};
        options.routes = Routes();
        options.files = {{"bootstrap.json", Bootstrap()}, {"loop.json", kSelfLinked},
                         {"ipv6.json", kIpv6Bootstrap},   {"asn.json", kAsnBootstrap},
                         {"autnum.json", kAutnum},        {"nameserver.json", kNameServer}};
        https = new FakeHttpsServer(options);
    }
    static void TearDownTestSuite() {
        delete https;
        https = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(https->IsReady()) << https->Problem();
        ResetRdapBootstrapForTesting();
        // A root that timed out in an earlier test would send this one's
        // lookups straight to RDAP.
        ForgetDroppedPortsForTesting();
        pathsBefore = https->Paths().size();
    }

    // The paths the HTTPS server was asked during this test.
    std::vector<std::string> Paths() const {
        const std::vector<std::string> all = https->Paths();
        return {all.begin() + static_cast<std::ptrdiff_t>(pathsBefore), all.end()};
    }

    // The defaults describe a recursive domain lookup at the default server with RDAP allowed. The
    // job is a raw pointer that is handed to LookupWorker: tests finish changing it before the
    // worker starts and neither use nor delete it afterwards.
    LookupJob* Job(const std::string& query, int queryType = QueryType::Domain,
                   const std::string& server = "default server", int recursive = 1) {
        // The job takes the sink that is current at this moment. A test that runs several lookups
        // has to replace `sink` before it calls Job, or the next lookup would write into the
        // previous one's record.
        auto* job = new LookupJob{LookupRequest{query, queryType, server, recursive}, sink, {}};
        job->request.mayUseRdap = true;
        // NoRdap reroutes names after this call, which takes effect only if the resolver looks the
        // routes up when it is asked.
        job->seams.resolve = routes.Resolver();
        job->seams.https = https->Seams(hosts);
        return job;
    }

    // The worker gets its own thread and is joined at once, so on return the lookup is over and
    // the sink and the recorded paths can be compared as wholes.
    void Run(LookupJob* job) {
        std::thread worker(&LookupWorker, job);
        worker.join();
    }

    static FakeHttpsServer* https;
    // Opened before the test body and held to its end, so the named event exists while workers
    // run. The tests here stop a lookup through the sink's `canceled` flag and do not set this
    // event.
    NamedEvent stop = NamedEvent::CreateOrOpen(StopSignalName());
    LoopbackRoutes routes;
    // Shared with the job, so a test can put a new sink here while an earlier lookup still writes
    // to the old one.
    std::shared_ptr<FakeSink> sink = std::make_shared<FakeSink>();
    // Host names the HTTPS server answers for on port 443.
    std::vector<std::string> hosts{"data.iana.org",        "rdap.verisign.com",
                                   "rdap.markmonitor.com", "rdap.test.example",
                                   "rdap.wrong.example",   "rdap.arin.net"};
    std::size_t pathsBefore = 0;
};

FakeHttpsServer* RdapWorkerTest::https = nullptr;

TEST_F(RdapWorkerTest, RootWithoutWhoisServerGoesToRegistryThenRegistrar) {
    const std::string root = "% IANA WHOIS server\n\ndomain:       COM\n";
    const FakeWhoisServer rootServer(ServerScript::Reply(root));
    routes.Route(kRoot, rootServer);

    Run(Job("google.com"));

    EXPECT_EQ(sink->Calls(), Join({Banner(kRoot),
                                   ReplyLines(root),
                                   Banner(kVerisignUrl),
                                   RdapLines("verisign-domain-google.com.json"),
                                   Banner(kMarkMonitorUrl),
                                   MarkMonitorAfterVerisign(),
                                   {FakeSink::kFinished, FakeSink::kIdle}}));
    EXPECT_EQ(Paths(),
              (Calls{kBootstrapPath, "/com/v1/domain/google.com", "/rdap/domain/GOOGLE.COM"}));
}

// What the window keeps for Save's RDAP replies: each record's answer as
// the server sent it, a refusal's too, and never the bootstrap registry.
TEST_F(RdapWorkerTest, RefusalAnswerIsHandedOnAsReceived) {
    const FakeWhoisServer rootServer(ServerScript::Reply("% no referral"));
    routes.Route(kRoot, rootServer);
    Run(Job("missing.test"));

    const std::vector<RdapAnswer> missing = sink->Answers();
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].url, "https://rdap.test.example/test/domain/missing.test");
    EXPECT_EQ(missing[0].status, 404);
    EXPECT_EQ(missing[0].body, ReadRdapReplyFile("centralnic-error-404.json"));
    EXPECT_EQ(missing[0].contentType, "application/rdap+json");
    EXPECT_GT(missing[0].received, 0);
}

TEST_F(RdapWorkerTest, RegistryAndRegistrarAnswersAreKeptByteForByte) {
    const FakeWhoisServer rootServer(ServerScript::Reply("% no referral"));
    routes.Route(kRoot, rootServer);
    Run(Job("google.com"));

    const std::vector<RdapAnswer> answers = sink->Answers();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].url, kVerisignUrl);
    EXPECT_EQ(answers[0].status, 200);
    EXPECT_EQ(answers[0].body, ReadRdapReplyFile("verisign-domain-google.com.json"));
    EXPECT_EQ(answers[1].url, kMarkMonitorUrl);
    EXPECT_EQ(answers[1].body, ReadRdapReplyFile("markmonitor-domain-google.com.json"));
    EXPECT_EQ(Paths().front(), kBootstrapPath) << "the bootstrap was asked, and left out";
}

// --- port 43 gone at the registrar or the root ------------------------------------

// A clock that stands still until the silent server has the request, then
// jumps 9 s at every read: only that server's exchange runs out of time.
std::function<std::uint32_t()> ClockForSilent(const FailureServers& servers) {
    // The count is shared so that it outlives this function and copies of the clock go on from the
    // same value. `servers` is held by reference and has to live until the worker is joined; the
    // fixture's member does.
    auto reads = std::make_shared<std::atomic<std::uint32_t>>(0);
    return [reads, &servers] {
        // Zero until the silent server has its request, then 9000, 18000, 27000 and so on: the
        // first read gives 0 * 9000 + 9000. Without the still phase, the exchanges with the root
        // and the registry would run out of time too.
        return servers.silent.Requests().empty() ? 0u : reads->fetch_add(1) * 9000u + 9000u;
    };
}

class PortGone : public RdapWorkerTest, public testing::WithParamInterface<FailureCase> {
  protected:
    // The base runs first, since it checks the HTTPS server and resets the registries. Skipping in
    // SetUp also skips the body, so the Reset case is reported as skipped, not passed, where a
    // reset cannot be staged.
    void SetUp() override {
        RdapWorkerTest::SetUp();
        if (std::string_view(GetParam().name) == "Reset" && !ConnectionsCanBeReset()) {
            GTEST_SKIP() << "this system closes a zero-linger socket in order, so no reset can "
                            "be staged";
        }
    }
    FailureServers servers;
};

// Refused, reset, silent or unresolvable: whichever way the registrar's
// port 43 is gone, its failure line stays and RDAP gives the data.
TEST_P(PortGone, RegistrarIsReadOverRdap) {
    const std::string root = ReadReplyFile("iana_com-tld-query_2017.txt");
    const std::string registry = ReadReplyFile("verisign_com_registered_google_2020_crlf.txt");
    const FakeWhoisServer rootServer(ServerScript::Reply(root));
    const FakeWhoisServer registryServer(ServerScript::Reply(registry));
    routes.Route(kRoot, rootServer).Route(kRegistry, registryServer);
    LookupJob* job = Job("google.com");
    GetParam().Arrange("whois.markmonitor.com", routes, job->seams, servers);
    if (GetParam().limitPastAtOnce) {
        job->seams.tick = ClockForSilent(servers);
    }

    Run(job);

    EXPECT_EQ(sink->Calls(), Join({Banner(kRoot),
                                   ReplyLines(root),
                                   Banner(kRegistry),
                                   ReplyLines(registry),
                                   Banner("whois.markmonitor.com"),
                                   {GetParam().text},
                                   Banner(kVerisignUrl),
                                   RdapLines("verisign-domain-google.com.json"),
                                   Banner(kMarkMonitorUrl),
                                   MarkMonitorAfterVerisign(),
                                   {FakeSink::kFinished, FakeSink::kIdle}}));
}

// A network that blocks port 43 fails at the root itself: the root's failure
// line stays where it is, and the domain is still read over RDAP.
TEST_P(PortGone, RootIsPassedOverForRdap) {
    LookupJob* job = Job("google.com");
    GetParam().Arrange(kRoot, routes, job->seams, servers);

    Run(job);

    EXPECT_EQ(sink->Calls(), Join({Banner(kRoot),
                                   {GetParam().text},
                                   Banner(kVerisignUrl),
                                   RdapLines("verisign-domain-google.com.json"),
                                   Banner(kMarkMonitorUrl),
                                   MarkMonitorAfterVerisign(),
                                   {FakeSink::kFinished, FakeSink::kIdle}}));
}

// An address whose whois fails at the root gets its network from the
// regional registry the IPv4 bootstrap names.
TEST_P(PortGone, AddressIsReadOverRdap) {
    LookupJob* job = Job("8.8.8.8", QueryType::Ip);
    GetParam().Arrange(kRoot, routes, job->seams, servers);

    Run(job);

    EXPECT_EQ(sink->Calls(), Join({Banner(kRoot),
                                   {GetParam().text},
                                   Banner(kArinIpUrl),
                                   RdapLines("arin-ip-8.8.8.8.json"),
                                   {FakeSink::kFinished, FakeSink::kIdle}}));
    // The address goes to the IPv4 registry; /rdap/dns.json is not asked. ARIN's record ends the
    // lookup, with no second record after it.
    EXPECT_EQ(Paths(), (Calls{kIpv4Path, "/registry/ip/8.8.8.8"}));
}

INSTANTIATE_TEST_SUITE_P(LookupWorker, PortGone, testing::ValuesIn(kFailureCases), CaseName());

// SetUp has cleared the registries once, and nothing clears them between the six lookups below, so
// a second fetch of the same registry would show up in the counts.
TEST_F(RdapWorkerTest, BootstrapIsFetchedOncePerRun) {
    const FakeWhoisServer rootServer(ServerScript::Reply("% no referral\n"));
    routes.Route(kRoot, rootServer);
    for (int lookup = 0; lookup < 2; ++lookup) {
        sink = std::make_shared<FakeSink>();
        Run(Job("google.com"));
        // The last two entries of a finished lookup are kFinished and kIdle, so the entry before
        // the last tells whether it succeeded.
        EXPECT_EQ(sink->Calls().end()[-2], FakeSink::kFinished);
    }
    for (const char* address :
         {"8.8.8.8", "8.8.4.4", "2001:4860:4860::8888", "2001:4860:4860:0:0:0:0:8888"}) {
        sink = std::make_shared<FakeSink>();
        // An empty list leaves the root without an address to connect to. Address lookups need
        // that failure: when the root answers, RDAP is not used for them, as the IpQuery case of
        // NoRdap shows.
        routes.Route(kRoot, AddressList{});
        Run(Job(address, QueryType::Ip));
        EXPECT_EQ(sink->Calls().end()[-2], FakeSink::kFinished) << address;
    }
    // Domain records are asked anew in each lookup, hence 2, while the registries are fetched once
    // per kind: four address lookups, two of each family, cost one IPv4 and one IPv6 registry.
    const Calls paths = Paths();
    EXPECT_EQ(std::count(paths.begin(), paths.end(), kBootstrapPath), 1);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/com/v1/domain/google.com"), 2);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), kIpv4Path), 1);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), kIpv6Path), 1);
    // Both spellings of the IPv6 address ask in the compressed form.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/registry/ip/2001:4860:4860::8888"), 2);
}

// The next run finds the registry in the cache folder and asks one request
// fewer; an hour on, the copy has expired, and when it cannot be renewed it
// still answers, with one line saying how old it is.
TEST_F(RdapWorkerTest, BootstrapKeptOnDiskServesTheNextRuns) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("tarnby-worker-cache-test-" + std::to_string(CurrentProcessId()));
    std::filesystem::remove_all(folder);
    const FakeWhoisServer rootServer(ServerScript::Reply("% no referral"));
    routes.Route(kRoot, rootServer);
    const RefusingPort refusing;
    const Calls google = Join({Banner(kVerisignUrl),
                               RdapLines("verisign-domain-google.com.json"),
                               Banner(kMarkMonitorUrl),
                               MarkMonitorAfterVerisign(),
                               {FakeSink::kFinished, FakeSink::kIdle}});
    const std::int64_t start = std::time(nullptr);
    const auto newRun = [&](std::int64_t now) {
        ResetRdapBootstrapForTesting();
        SetRdapCacheFolderForTesting(folder);
        SetRdapClockForTesting(now);
        sink = std::make_shared<FakeSink>();
    };

    newRun(start);
    Run(Job("google.com"));
    newRun(start + 59 * 60);
    Run(Job("google.com"));
    EXPECT_EQ(sink->Calls(), Join({Banner(kRoot), {"% no referral"}, google}));
    EXPECT_EQ(Paths(),
              (Calls{kBootstrapPath, "/com/v1/domain/google.com", "/rdap/domain/GOOGLE.COM",
                     "/com/v1/domain/google.com", "/rdap/domain/GOOGLE.COM"}));

    newRun(start + 3 * 60 * 60);
    LookupJob* job = Job("google.com");
    job->seams.https->connectTo.insert(
        job->seams.https->connectTo.begin(),
        "data.iana.org:443:127.0.0.1:" + std::to_string(refusing.Port()));
    Run(job);
    SetRdapClockForTesting(std::nullopt);
    ResetRdapBootstrapForTesting();
    std::filesystem::remove_all(folder);

    EXPECT_EQ(sink->Calls(),
              Join({Banner(kRoot),
                    {"% no referral",
                     "Could not connect to data.iana.org; using the copy kept from 3 hours ago"},
                    google}));
}

// --- how the step ends ---------------------------------------------------------

struct EndCase {
    const char* name;
    std::string query;
    Calls tail;  // after the root's banner and reply
    Calls paths;
    // Whether kFinished comes before kIdle. In this table only the case whose record is shown has
    // it; "not registered" and the errors end with kIdle alone.
    bool finished;
    // Wine's WinHTTP reports every refused certificate as a failed secure
    // channel, with no flags to tell why: what the Windows build reads there
    // instead of tail's last line. Empty: the same line everywhere.
    std::string wineLine = {};
};

// Short, for the silent service; under Wine the first TLS handshake of a
// process loads the TLS library and takes longer than that on a busy machine.
#ifdef _WIN32
constexpr std::uint32_t kSilentServiceLimitMs = 4000;
#else
// The limit has to pass for real in the stall.test case, so it sets how long that case takes.
constexpr std::uint32_t kSilentServiceLimitMs = 500;
#endif

class RdapEnd : public RdapWorkerTest, public testing::WithParamInterface<EndCase> {};

TEST_P(RdapEnd, LinesAndHowTheLookupEnds) {
    const EndCase& c = GetParam();
    const FakeWhoisServer rootServer(ServerScript::Reply("% no referral"));
    routes.Route(kRoot, rootServer);
    LookupJob* job = Job(c.query);
    // The seams belong to the whole job, so this limit covers the bootstrap request as well as the
    // one to the service. It must leave enough time for a healthy loopback exchange.
    job->seams.https->timeLimitMs = kSilentServiceLimitMs;
    Run(job);
    const Calls end =
        c.finished ? Calls{FakeSink::kFinished, FakeSink::kIdle} : Calls{FakeSink::kIdle};
    const Calls expected = Join({Banner(kRoot), {"% no referral"}, c.tail, end});
#ifdef _WIN32
    if (!c.wineLine.empty()) {
        Calls underWine = expected;
        // With `finished` false the expected list ends in kIdle alone, so the entry before the
        // last is the tail's last line. A case with `finished` true would have kFinished replaced
        // here instead, so wineLine suits unfinished cases only.
        underWine.end()[-2] = c.wineLine;
        const Calls got = sink->Calls();
        EXPECT_TRUE(got == expected || got == underWine) << testing::PrintToString(got);
        EXPECT_EQ(Paths(), c.paths);
        return;
    }
#endif
    EXPECT_EQ(sink->Calls(), expected);
    EXPECT_EQ(Paths(), c.paths);
}

// Gives the URL as the banner shows it, so a name that needs encoding is passed already encoded:
// "a%2Fb.test" for the query "a/b.test".
std::string TestUrl(const std::string& name) {
    return std::string(kTestBase) + "domain/" + name;
}

// Where no request can be made, the paths hold the bootstrap alone. An unknown TLD has no banner
// either, as there is no URL to show, while .plain and .wrong show the URL that was turned down.
// The 410 reply takes its words from the title in its body; 429 and 500 come without a body and
// get the standard phrase for the code. loop.test links to its own URL, so a second request or a
// second copy of its record would mean the link had been followed.
INSTANTIATE_TEST_SUITE_P(
    LookupWorker, RdapEnd,
    testing::Values(
        EndCase{"UnknownTld",
                "example.nosuchtld",
                {"No RDAP service is known for .nosuchtld"},
                {kBootstrapPath},
                false},
        EndCase{"NotFoundAtTheRegistryMeansNotRegistered",
                "missing.test",
                Join({Banner(TestUrl("missing.test")), {"Not registered at rdap.test.example"}}),
                {kBootstrapPath, "/test/domain/missing.test"},
                false},
        EndCase{"EmptyNotFoundAlike",
                "empty404.test",
                Join({Banner(TestUrl("empty404.test")), {"Not registered at rdap.test.example"}}),
                {kBootstrapPath, "/test/domain/empty404.test"},
                false},
        EndCase{"ErrorTitleFromTheBody",
                "gone.test",
                Join({Banner(TestUrl("gone.test")),
                      {"RDAP error 410 from rdap.test.example: Object not found"}}),
                {kBootstrapPath, "/test/domain/gone.test"},
                false},
        EndCase{"TooManyRequests",
                "busy.test",
                Join({Banner(TestUrl("busy.test")),
                      {"RDAP error 429 from rdap.test.example: Too Many Requests"}}),
                {kBootstrapPath, "/test/domain/busy.test"},
                false},
        EndCase{"ServerError",
                "broken.test",
                Join({Banner(TestUrl("broken.test")),
                      {"RDAP error 500 from rdap.test.example: Internal Server Error"}}),
                {kBootstrapPath, "/test/domain/broken.test"},
                false},
        EndCase{"NotRdapJson",
                "echo.test",
                Join({Banner(TestUrl("echo.test")),
                      {"The reply from rdap.test.example is not RDAP JSON"}}),
                {kBootstrapPath, "/test/domain/echo.test"},
                false},
        EndCase{"TooLarge",
                "huge.test",
                Join({Banner(TestUrl("huge.test")),
                      {"The reply from rdap.test.example is larger than 1 MiB: not shown"}}),
                {kBootstrapPath, "/test/domain/huge.test"},
                false},
        EndCase{"SilentServiceTimesOut",
                "stall.test",
                Join({Banner(TestUrl("stall.test")), {"No answer from rdap.test.example in time"}}),
                {kBootstrapPath, "/test/domain/stall.test"},
                false},
        EndCase{"ServiceOverHttpOnlyIsNeverAsked",
                "example.plain",
                Join({Banner("http://rdap.plain.example/domain/example.plain"),
                      {"rdap.plain.example offers RDAP only over plain http: not used"}}),
                {kBootstrapPath},
                false},
        EndCase{"CertificateForAnotherName",
                "example.wrong",
                Join({Banner("https://rdap.wrong.example/domain/example.wrong"),
                      {"The certificate of rdap.wrong.example is issued to another name: "
                       "not connected"}}),
                {kBootstrapPath},
                false,
                "Could not make a secure connection with rdap.wrong.example"},
        EndCase{"RedirectToHttpRefused",
                "redirect-http.test",
                Join({Banner(TestUrl("redirect-http.test")),
                      {"rdap.test.example redirected to plain http: not followed"}}),
                {kBootstrapPath, "/test/domain/redirect-http.test"},
                false},
        // The name stays one segment of the path, whatever it holds.
        EndCase{"SlashInTheNameIsEncoded",
                "a/b.test",
                Join({Banner(TestUrl("a%2Fb.test")), {"Not registered at rdap.test.example"}}),
                {kBootstrapPath, "/test/domain/a%2Fb.test"},
                false},
        // Upper case and a final dot are how users type; the URL takes neither.
        EndCase{"SelfLinkedRecordIsAskedOnce",
                "LOOP.test.",
                Join({Banner(TestUrl("loop.test")), RdapLinesOf(kSelfLinked)}),
                {kBootstrapPath, "/test/domain/loop.test"},
                true}),
    CaseName());

// --- stopping ---------------------------------------------------------------

struct StopCase {
    const char* name;
    std::string query;
    std::string url;   // whose banner stands before the cancel text
    std::string path;  // the stop comes once the server has been asked this; empty: 300 ms
                       // after the banner (the connection is never accepted)
};

class RdapStop : public RdapWorkerTest, public testing::WithParamInterface<StopCase> {};

// The stop comes while the request waits in its phase; the lookup ends with
// the exchange's cancel text long before the 8-second limit could end it.
TEST_P(RdapStop, DuringEachPhaseEndsAtOnce) {
    // A stop is staged in four steps: start the lookup, wait until it is seen in the wanted phase,
    // cancel, and measure how long the worker takes to become idle.
    const StopCase& c = GetParam();
    const FakeWhoisServer rootServer(ServerScript::Reply("% no referral"));
    routes.Route(kRoot, rootServer);
    const UnansweredPort unanswered;
    LookupJob* job = Job(c.query);
    // The entry sends rdap.unanswered.example, port 443, to a loopback port that does not accept.
    // The host is not in `hosts`, so no earlier entry stands in the way. The other cases ignore
    // it.
    job->seams.https->connectTo.push_back("rdap.unanswered.example:443:127.0.0.1:" +
                                          std::to_string(unanswered.Port()));
    std::thread worker(&LookupWorker, job);

    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Two signs of progress are needed. A connection that is not accepted leaves no path at the
    // HTTPS server, so for that case the banner in the sink has to do; elsewhere the recorded path
    // proves that the request arrived.
    const auto reached = [&] {
        if (c.path.empty()) {
            const Calls calls = sink->Calls();
            return std::find(calls.begin(), calls.end(), "\tResult from server: " + c.url) !=
                   calls.end();
        }
        const Calls paths = Paths();
        return std::find(paths.begin(), paths.end(), c.path) != paths.end();
    };
    while (!reached() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    // Asked once more because the loop can also end at the deadline. The result is kept and
    // asserted after the join.
    const bool inPhase = reached();
    if (inPhase) {
        std::this_thread::sleep_for(300ms);  // well into the phase
    }
    const auto stoppedAt = std::chrono::steady_clock::now();
    sink->canceled = true;
    // The limits are staggered: a stop that had to wait for the 8-second limit would miss this
    // 5-second wait, and one that is merely slow fails the 3-second check below.
    const bool idle = sink->WaitForIdle(5s);
    const auto took = std::chrono::steady_clock::now() - stoppedAt;
    // Joined before any assertion can return: a thread left running would
    // end the whole program.
    worker.join();

    ASSERT_TRUE(inPhase) << "the request never reached its phase; the window got "
                         << testing::PrintToString(sink->Calls()) << ", the server was asked "
                         << testing::PrintToString(Paths());
    ASSERT_TRUE(idle);
    EXPECT_LT(took, 3s) << "the stop waited for a time limit";
    // "User canceled!" is the text of a stop inside an exchange. A stop between two steps gives
    // "\r\n\r\nUser canceled" without the exclamation mark, as StopBeforeTheStepNeverStartsIt
    // expects, so the text shows where the stop was noticed.
    EXPECT_EQ(sink->Calls(), Join({Banner(kRoot),
                                   {"% no referral"},
                                   Banner(c.url),
                                   {"User canceled!", FakeSink::kIdle}}));
}

// The phases in the order of an exchange: not yet connected, no headers, a body that stops, and a
// body that keeps coming slowly. The last matters because data still arrives, so waiting for
// silence would not end it.
INSTANTIATE_TEST_SUITE_P(
    LookupWorker, RdapStop,
    testing::Values(StopCase{"Connect", "example.unanswered",
                             "https://rdap.unanswered.example/domain/example.unanswered", ""},
                    StopCase{"WaitingForHeaders", "stall.test", TestUrl("stall.test"),
                             "/test/domain/stall.test"},
                    StopCase{"MidBody", "stall-body.test", TestUrl("stall-body.test"),
                             "/test/domain/stall-body.test"},
                    StopCase{"Trickle", "trickle.test", TestUrl("trickle.test"),
                             "/test/domain/trickle.test"}),
    CaseName());

TEST_F(RdapWorkerTest, StopBeforeTheStepNeverStartsIt) {
    const FakeWhoisServer rootServer(ServerScript::Reply("% no referral"));
    routes.Route(kRoot, rootServer);
    // Canceling from within the append of the root's line fixes the moment without any sleep: the
    // reply has been shown and the RDAP step has not begun. The bootstrap must then not be fetched
    // either, hence the empty path list.
    sink->OnAppend([this](const std::string& line) {
        if (line == "% no referral") {
            sink->canceled = true;
        }
    });
    Run(Job("google.com"));
    EXPECT_EQ(sink->Calls(),
              Join({Banner(kRoot), {"% no referral", "\r\n\r\nUser canceled", FakeSink::kIdle}}));
    EXPECT_TRUE(Paths().empty());
}

// --- lookups that never use RDAP ---------------------------------------------

struct NoRdapCase {
    const char* name;
    int queryType;
    std::string server;
    int recursive;
    std::string rootReply;
    // Leaves both the root and the registry without an address. Which of them is asked first
    // depends on the query type: a name server query starts at the registry.
    bool firstServerGone = false;
    bool mayUseRdap = true;
};

class NoRdap : public RdapWorkerTest, public testing::WithParamInterface<NoRdapCase> {};

// The transcripts differ from case to case, so just two things are checked: no https banner in the
// output and no request at the HTTPS server. The check for an empty transcript comes first because
// a lookup that did nothing would pass both.
TEST_P(NoRdap, PortFortyThreeAloneAnswers) {
    const NoRdapCase& c = GetParam();
    const FakeWhoisServer rootServer(ServerScript::Reply(c.rootReply));
    const FakeWhoisServer named(ServerScript::Reply("% named server\n"));
    const FakeWhoisServer registry(ServerScript::Reply("% registry\n"));
    routes.Route(kRoot, rootServer).Route("named.example", named).Route(kRegistry, registry);
    LookupJob* job = Job(c.queryType == QueryType::Ip ? "8.8.8.8" : "google.com", c.queryType,
                         c.server, c.recursive);
    job->request.mayUseRdap = c.mayUseRdap;
    if (c.firstServerGone) {
        // Routed a second time to replace the healthy servers set above; both names are cleared so
        // that the case need not know where its query starts.
        routes.Route(kRoot, AddressList{}).Route(kRegistry, AddressList{});
    }
    Run(job);
    const Calls calls = sink->Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& line) {
                                return line.starts_with("\tResult from server: https://");
                            }),
              0);
    EXPECT_TRUE(Paths().empty());
}

// Most cases change one condition that would otherwise bring RDAP in. A referral counts even when
// it names the root itself, and a root that answers is enough for an address or a raw query. The
// cases with a server gone show that failure alone does not bring RDAP: it also needs recursion
// and a request that allows it.
INSTANTIATE_TEST_SUITE_P(
    LookupWorker, NoRdap,
    testing::Values(
        NoRdapCase{"SpecifiedServer", QueryType::Domain, "named.example", 1, ""},
        NoRdapCase{"RecursionOff", QueryType::Domain, "default server", 0, "% no referral\n"},
        NoRdapCase{"NameServerQuery", QueryType::NameServer, "default server", 1, ""},
        NoRdapCase{"IpQuery", QueryType::Ip, "default server", 1, "% no referral\n"},
        NoRdapCase{"RawQuery", QueryType::Raw, "default server", 1, "% no referral\n"},
        NoRdapCase{"ChainThatReachesItsEnd", QueryType::Domain, "default server", 1,
                   "whois:        named.example\n"},
        NoRdapCase{"RootThatNamesItself", QueryType::Domain, "default server", 1,
                   "whois:        " + std::string(kRootWhoisServer) + "\n"},
        NoRdapCase{"RequestWithoutRdap", QueryType::Domain, "default server", 1, "% no referral\n",
                   false, false},
        NoRdapCase{"RootGoneForARequestWithoutRdap", QueryType::Domain, "default server", 1, "",
                   true, false},
        NoRdapCase{"RegistryGoneForANameServerWithRecursionOff", QueryType::NameServer,
                   "default server", 0, "", true},
        NoRdapCase{"RootGoneWithRecursionOff", QueryType::Domain, "default server", 0, "", true},
        NoRdapCase{"IpRootGoneWithRecursionOff", QueryType::Ip, "default server", 0, "", true}),
    CaseName());

// The registry's record is shown, then the user stops: the registrar's
// record is never asked, and the lookup ends as stopped between passes.
TEST_F(RdapWorkerTest, StopAfterTheRegistrysRecordSkipsTheRegistrar) {
    const std::string root = "% IANA WHOIS server\n\ndomain:       COM\n";
    const FakeWhoisServer rootServer(ServerScript::Reply(root));
    routes.Route(kRoot, rootServer);
    // The expected transcript up to the end of the registry's record serves twice: as the
    // expectation, and, by its length, to pick the moment of the stop.
    const Calls before = Join({Banner(kRoot), ReplyLines(root), Banner(kVerisignUrl),
                               RdapLines("verisign-domain-google.com.json")});
    auto appends = std::make_shared<std::atomic<std::size_t>>(0);
    sink->OnAppend([this, appends, count = before.size()](const std::string&) {
        // fetch_add returns the old value, so the sum is the number of the present append. With 40
        // entries in `before`, the 40th append sets the flag, after the registry's last line and
        // before the registrar's banner.
        if (appends->fetch_add(1) + 1 == count) {
            sink->canceled = true;
        }
    });
    Run(Job("google.com"));
    EXPECT_EQ(sink->Calls(), Join({before, {"\r\n\r\nUser canceled", FakeSink::kIdle}}));
    // The registrar's path is missing: the stop is noticed before the second request and not after
    // it.
    EXPECT_EQ(Paths(), (Calls{kBootstrapPath, "/com/v1/domain/google.com"}));
}

TEST_F(RdapWorkerTest, UnreachableBootstrapNamesItsAddress) {
    const FakeWhoisServer rootServer(ServerScript::Reply("% no referral"));
    const RefusingPort refusing;
    routes.Route(kRoot, rootServer);
    LookupJob* job = Job("google.com");
    // Put at the front because `hosts` already has an entry for data.iana.org and the first match
    // decides. Appended at the end, it would have no effect and the bootstrap would load normally.
    job->seams.https->connectTo.insert(
        job->seams.https->connectTo.begin(),
        "data.iana.org:443:127.0.0.1:" + std::to_string(refusing.Port()));
    Run(job);
    // A failed fetch shows the registry's own address in a banner, so the failure is not taken for
    // one of the RDAP service. No kFinished follows.
    EXPECT_EQ(sink->Calls(), Join({Banner(kRoot),
                                   {"% no referral"},
                                   Banner(kRdapBootstrapUrl),
                                   {"Could not connect to data.iana.org", FakeSink::kIdle}}));
}

// A system whose HTTPS library lacks a function the program calls: the step
// ends on one line that says so, without asking again and without a kept
// registry's "using the copy" line, and the whois part stands as it was.
// Whether the registry is still to be fetched, already known, or kept on
// disk but out of date.
TEST_F(RdapWorkerTest, SystemWithoutHttpsEndsTheStepOnOneLine) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("tarnby-worker-lacking-test-" + std::to_string(CurrentProcessId()));
    std::filesystem::remove_all(folder);
    const FakeWhoisServer rootServer(ServerScript::Reply("% no referral"));
    routes.Route(kRoot, rootServer);
    const std::string line =
        "RDAP is not available on this system: winhttp.dll lacks WinHttpGetProxyForUrl";
    auto asked = std::make_shared<std::atomic<int>>(0);
    const auto lacking = [&](LookupJob* job) {
        job->seams.httpsGet = [asked](const std::string&) {
            ++*asked;
            HttpsReply reply;
            reply.outcome = HttpsOutcome::SystemLacksHttps;
            reply.lackingDll = "winhttp.dll";
            reply.lackingFunction = "WinHttpGetProxyForUrl";
            return reply;
        };
        return job;
    };
    const Calls lines = {line, FakeSink::kIdle};

    Run(lacking(Job("google.com")));
    EXPECT_EQ(sink->Calls(),
              Join({Banner(kRoot), {"% no referral"}, Banner(kRdapBootstrapUrl), lines}));
    EXPECT_EQ(asked->exchange(0), 1);

    // The registry known from a lookup that could ask.
    const std::int64_t start = std::time(nullptr);
    ResetRdapBootstrapForTesting();
    SetRdapCacheFolderForTesting(folder);
    SetRdapClockForTesting(start);
    sink = std::make_shared<FakeSink>();
    Run(Job("google.com"));
    EXPECT_EQ(sink->Calls().end()[-2], FakeSink::kFinished);
    sink = std::make_shared<FakeSink>();
    Run(lacking(Job("google.com")));
    EXPECT_EQ(sink->Calls(), Join({Banner(kRoot), {"% no referral"}, Banner(kVerisignUrl), lines}));
    EXPECT_EQ(asked->exchange(0), 1);

    // A new run three hours on: the copy on disk has expired.
    ResetRdapBootstrapForTesting();
    SetRdapCacheFolderForTesting(folder);
    SetRdapClockForTesting(start + 3 * 60 * 60);
    sink = std::make_shared<FakeSink>();
    Run(lacking(Job("google.com")));
    SetRdapClockForTesting(std::nullopt);
    ResetRdapBootstrapForTesting();
    std::filesystem::remove_all(folder);
    EXPECT_EQ(sink->Calls(),
              Join({Banner(kRoot), {"% no referral"}, Banner(kRdapBootstrapUrl), lines}));
    EXPECT_EQ(asked->exchange(0), 1);
}

// --- the registrar without a whois server -------------------------------------

// The com/net registry's record of google.com with its registrar's whois
// server line replaced by `line`.
std::string RegistryRecordWith(const std::string& line) {
    // The replaced text includes its line end, so an empty `line` removes the whole line and any
    // other value has to bring its own "\r\n".
    std::string record = ReadReplyFile("verisign_com_registered_google_2020_crlf.txt");
    const std::string named = "   Registrar WHOIS Server: whois.markmonitor.com\r\n";
    const std::size_t at = record.find(named);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return a string. If the sample no longer holds the line, the failure is recorded and the
    // record comes back unchanged.
    EXPECT_NE(at, std::string::npos);
    return at == std::string::npos ? record : record.replace(at, named.size(), line);
}

struct RegistrarLineCase {
    const char* name;
    std::string registryHost;  // the server the root names
    std::string registryReply;
    bool goesOnOverRdap;
};

class RegistrarWithoutServer : public RdapWorkerTest,
                               public testing::WithParamInterface<RegistrarLineCase> {};

// A registrar that has retired port 43 leaves the com/net registry's record
// without a whois server: the registrar's record comes over RDAP after the
// port-43 transcript, which stays as it was. A record that is the data
// itself, or says the name is free, ends the lookup as before.
TEST_P(RegistrarWithoutServer, GoesOnOverRdapOnlyFromTheThinRegistry) {
    const RegistrarLineCase& c = GetParam();
    const std::string root = "domain:       COM\n\nwhois:        " + c.registryHost + "\n";
    const FakeWhoisServer rootServer(ServerScript::Reply(root));
    const FakeWhoisServer registryServer(ServerScript::Reply(c.registryReply));
    routes.Route(kRoot, rootServer).Route(c.registryHost, registryServer);

    Run(Job("google.com"));

    const Calls portFortyThree = Join(
        {Banner(kRoot), ReplyLines(root), Banner(c.registryHost), ReplyLines(c.registryReply)});
    const Calls finished{FakeSink::kFinished, FakeSink::kIdle};
    if (c.goesOnOverRdap) {
        EXPECT_EQ(sink->Calls(),
                  Join({portFortyThree, Banner(kVerisignUrl),
                        RdapLines("verisign-domain-google.com.json"), Banner(kMarkMonitorUrl),
                        MarkMonitorAfterVerisign(), finished}));
        EXPECT_EQ(Paths(),
                  (Calls{kBootstrapPath, "/com/v1/domain/google.com", "/rdap/domain/GOOGLE.COM"}));
    } else {
        EXPECT_EQ(sink->Calls(), Join({portFortyThree, finished}));
        EXPECT_TRUE(Paths().empty());
    }
    EXPECT_EQ(registryServer.Requests(),
              Calls{c.registryHost == kRegistry ? "domain google.com\r\n" : "google.com\r\n"});
}

INSTANTIATE_TEST_SUITE_P(
    LookupWorker, RegistrarWithoutServer,
    testing::Values(
        RegistrarLineCase{"EmptyLine", kRegistry,
                          RegistryRecordWith("   Registrar WHOIS Server: \r\n"), true},
        RegistrarLineCase{"EmptyLineWithoutBlank", kRegistry,
                          RegistryRecordWith("   Registrar WHOIS Server:\r\n"), true},
        RegistrarLineCase{"NoLine", kRegistry, RegistryRecordWith(""), true},
        RegistrarLineCase{"RegistrarServerNotAHost", kRegistry,
                          RegistryRecordWith("   Registrar WHOIS Server: https://rr.example/\r\n"),
                          true},
        RegistrarLineCase{"NameNotRegistered", kRegistry,
                          ReadReplyFile("verisign_com_notfound_2020_crlf.txt"), false},
        // A registry whose record is the data, as most are.
        RegistrarLineCase{"ThickRegistry", "whois.nic.example",
                          RegistryRecordWith("   Registrar WHOIS Server: \r\n"), false}),
    CaseName());

// --- port 43 dropped ------------------------------------------------------------

// A network that drops port 43 leaves every connect to the root hanging:
// a listener whose accept queue is full does that on loopback. Each of the
// root's addresses is given up in turn, and RDAP answers.
TEST_F(RdapWorkerTest, RootWhoseConnectsHangAtTwoAddressesGivesWayToRdap) {
    const UnansweredPort first;
    const UnansweredPort second;
    routes.Route(kRoot, AddressList{first.Endpoint(), second.Endpoint()});
    LookupJob* job = Job("google.com");
    job->seams.tick = SteppingClock(500);  // the give-up wait passes in a few looks

    Run(job);

    EXPECT_EQ(sink->Calls(), Join({Banner(kRoot),
                                   {"Error socket!"},
                                   Banner(kVerisignUrl),
                                   RdapLines("verisign-domain-google.com.json"),
                                   Banner(kMarkMonitorUrl),
                                   MarkMonitorAfterVerisign(),
                                   {FakeSink::kFinished, FakeSink::kIdle}}));
}

// The wait for an address that never accepts, on the lookup's own clock:
// short where RDAP takes over when the root is gone, as long as ever where
// nothing would take over. The root's second address answers, and the
// clock's reading when it gets the request tells how long the first was
// waited for.
TEST_F(RdapWorkerTest, ConnectWaitIsShortOnlyWhereRdapCanTakeOver) {
    const UnansweredPort dropped;
    for (const int recursive : {1, 0}) {
        SCOPED_TRACE(recursive);
        // Both values are made anew in each round, so the second measurement does not start from
        // the first one's time. They are shared with the clock and with the server's callback,
        // which may run on another thread.
        auto now = std::make_shared<std::atomic<std::uint32_t>>(0);
        auto askedAt = std::make_shared<std::atomic<std::uint32_t>>(0);
        const FakeWhoisServer answering(
            ServerScript::Reply("% no referral"), "127.0.0.1", 0,
            [now, askedAt](const std::string&) { askedAt->store(now->load()); });
        // The order matters: the address that does not accept comes first, so the second gets its
        // request only after the first has been given up.
        routes.Route(kRoot, AddressList{dropped.Endpoint(), answering.Endpoint()});
        sink = std::make_shared<FakeSink>();
        LookupJob* job = Job("google.com", QueryType::Domain, "default server", recursive);
        // A look at the clock moves it by 1000 ms and returns the new value, so the first reading
        // is 1000. The callback above uses load() and does not move it. The measured wait is
        // therefore a count of looks, not real time, and does not depend on the machine's load.
        job->seams.tick = [now] { return now->fetch_add(1000) + 1000; };

        Run(job);

        // Makes sure that the server has had its request before askedAt is read; otherwise a zero
        // from its initial value could pass for a measurement.
        ASSERT_TRUE(answering.WaitForRequests(1, 5s));
        const std::uint32_t waited = askedAt->load();
        // With recursion RDAP could take over, so the wait must reach the short limit and stay
        // below the long one. Without recursion it must last at least the long one.
        if (recursive != 0) {
            EXPECT_GE(waited, kConnectGiveUpBeforeRdapMs);
            EXPECT_LT(waited, kConnectGiveUpMs);
        } else {
            EXPECT_GE(waited, kConnectGiveUpMs);
        }
    }
}

// --- name servers ---------------------------------------------------------------

TEST_F(RdapWorkerTest, NameServerWhoseRegistryRefusesIsReadOverRdap) {
    // A name server query starts at the registry and not at the root, so refusing there is enough
    // to bring RDAP in.
    const RefusingPort refusing;
    routes.Route(kRegistry, AddressList{refusing.Endpoint()});

    Run(Job("NS1.google.com", QueryType::NameServer));

    // NS1 becomes ns1 in the URL. One record ends the lookup: there is no registrar's step for a
    // name server.
    EXPECT_EQ(sink->Calls(),
              Join({Banner(kRegistry),
                    {"Error socket!"},
                    Banner("https://rdap.verisign.com/com/v1/nameserver/ns1.google.com"),
                    RdapLinesOf(kNameServer),
                    {FakeSink::kFinished, FakeSink::kIdle}}));
    EXPECT_EQ(Paths(), (Calls{kBootstrapPath, "/com/v1/nameserver/ns1.google.com"}));
}

// --- what an IP lookup asks -------------------------------------------------------

struct IpKindCase {
    const char* name;
    std::string query;
    Calls tail;  // after the root's banner and failure line
    Calls paths;
    // True where a record was shown. An address without a service and a query that is not asked
    // both end in kIdle alone.
    bool finished;
};

class IpKind : public RdapWorkerTest, public testing::WithParamInterface<IpKindCase> {};

TEST_P(IpKind, AsksItsPathOrSaysWhyNot) {
    const IpKindCase& c = GetParam();
    // With no address for the root, port 43 fails at once and the outcome depends on how the RDAP
    // step reads the query.
    routes.Route(kRoot, AddressList{});

    Run(Job(c.query, QueryType::Ip));

    const Calls end =
        c.finished ? Calls{FakeSink::kFinished, FakeSink::kIdle} : Calls{FakeSink::kIdle};
    EXPECT_EQ(sink->Calls(), Join({Banner(kRoot), {"Error socket!"}, c.tail, end}));
    EXPECT_EQ(Paths(), c.paths);
}

Calls ArinAnswer(const std::string& path, const Calls& lines) {
    return Join({Banner(kArinBase + path), lines});
}

// Both lists are filled before main, when the file's variables are initialized from top to bottom.
// kAutnumLines reads kAutnum, which therefore has to stay above it.
const Calls kNetwork = RdapLines("arin-ip-8.8.8.8.json");
const Calls kAutnumLines = RdapLinesOf(kAutnum);

// Different spellings of one number must lead to one request. In AS0.15169 the part before the dot
// counts 65536 each: 0 * 65536 + 15169 = 15169.
IpKindCase AsNumberCase(const char* name, const char* query) {
    return IpKindCase{name, query, ArinAnswer("autnum/15169", kAutnumLines),
                      Calls{kAsnPath, "/registry/autnum/15169"}, true};
}

// For queries turned down before any request: the empty path list means that not even a bootstrap
// registry was fetched, and no banner appears as there is no URL.
IpKindCase NotAskedCase(const char* name, const char* query, const std::string& line) {
    return IpKindCase{name, query, {"RDAP was not asked: " + line}, {}, false};
}

INSTANTIATE_TEST_SUITE_P(
    LookupWorker, IpKind,
    testing::Values(
        IpKindCase{"Address", "8.8.8.8", ArinAnswer("ip/8.8.8.8", kNetwork),
                   Calls{kIpv4Path, "/registry/ip/8.8.8.8"}, true},
        IpKindCase{"Ipv6InFull", "2001:4860:4860:0:0:0:0:8888",
                   ArinAnswer("ip/2001:4860:4860::8888", kNetwork),
                   Calls{kIpv6Path, "/registry/ip/2001:4860:4860::8888"}, true},
        IpKindCase{"Ipv4Prefix", "8.8.8.0/24", ArinAnswer("ip/8.8.8.0/24", kNetwork),
                   Calls{kIpv4Path, "/registry/ip/8.8.8.0/24"}, true},
        IpKindCase{"Ipv6Prefix", "2001:4860:0::/32", ArinAnswer("ip/2001:4860::/32", kNetwork),
                   Calls{kIpv6Path, "/registry/ip/2001:4860::/32"}, true},
        AsNumberCase("AsNumber", "AS15169"), AsNumberCase("AsNumberLowerCase", "as15169"),
        AsNumberCase("AsNumberMixedCase", "aS15169"), AsNumberCase("AsNumberDotted", "AS0.15169"),
        IpKindCase{"AsNumberWithoutService",
                   "AS64512",
                   {"No RDAP service is known for AS64512"},
                   Calls{kAsnPath},
                   false},
        IpKindCase{"PrefixWithoutService",
                   "10.0.0.0/8",
                   {"No RDAP service is known for 10.0.0.0/8"},
                   Calls{kIpv4Path},
                   false},
        NotAskedCase("AsNumberPastTheLast", "AS4294967296",
                     "AS4294967296 is no AS number (AS0 to AS4294967295)"),
        NotAskedCase("AsNumberWithLeadingZero", "AS015169",
                     "AS015169 is no AS number (AS0 to AS4294967295)"),
        NotAskedCase("AsNumberDottedPastItsHalf", "AS1.65536",
                     "AS1.65536 is no AS number (AS0 to AS4294967295)"),
        NotAskedCase("PrefixLongerThanTheAddress", "8.8.8.0/33",
                     "8.8.8.0/33 has no prefix length of 0 to 32"),
        NotAskedCase("PrefixWithoutLength", "2001:db8::/",
                     "2001:db8::/ has no prefix length of 0 to 128"),
        NotAskedCase("Text", "google",
                     "google is neither an IP address, a prefix nor an AS number"),
        NotAskedCase("AsAlone", "AS", "AS is neither an IP address, a prefix nor an AS number"),
        NotAskedCase("HostName", "dns.google",
                     "dns.google is neither an IP address, a prefix nor an AS number")),
    CaseName());

// --- two lookups, one run's registries -----------------------------------------

// The user stops a lookup while it fetches the bootstrap registry and starts
// the next at once: the second fetches the registry the first was still
// fetching, both against the registries the run shares.
// Stop pressed once the registry's whole reply is in: the render notices it
// between two members, shows none of that reply's lines, and the lookup ends
// with the text Stop gives during a whois exchange.
TEST_F(RdapWorkerTest, StopWhileRenderingShowsNoneOfTheReply) {
    const FakeWhoisServer rootServer(ServerScript::Reply("% no referral"));
    routes.Route(kRoot, rootServer);
    LookupJob* job = Job("google.com");
    const HttpsSeams real = *job->seams.https;
    const std::shared_ptr<FakeSink> watched = sink;
    job->seams.httpsGet = [watched, real](const std::string& url) {
        HttpsReply reply = HttpsGet(
            url, [watched] { return watched->IsCanceled(); }, real);
        if (url == kVerisignUrl) {
            watched->canceled = true;
        }
        return reply;
    };
    LookupWorker(job);
    EXPECT_EQ(sink->Calls(), Join({Banner(kRoot),
                                   {"% no referral"},
                                   Banner(kVerisignUrl),
                                   {"User canceled!", FakeSink::kIdle}}));
}

// A window whose stop signal, asked once armed, fails as an allocation
// does: the first question the render of the armed reply asks.
class FailingOnceSink : public FakeSink {
  public:
    bool IsCanceled() const override {
        if (armed.exchange(false)) {
            throw std::bad_alloc();
        }
        return FakeSink::IsCanceled();
    }
    mutable std::atomic<bool> armed{false};
};

// Memory that runs out while a reply is rendered ends that reply, not the
// program: one line says so, no "Finished!" box, and the window goes idle.
TEST_F(RdapWorkerTest, MemoryRunningOutWhileRenderingEndsTheLookupWithOneLine) {
    const FakeWhoisServer rootServer(ServerScript::Reply("% no referral"));
    routes.Route(kRoot, rootServer);
    const auto failing = std::make_shared<FailingOnceSink>();
    sink = failing;
    LookupJob* job = Job("google.com");
    const HttpsSeams real = *job->seams.https;
    job->seams.httpsGet = [failing, real](const std::string& url) {
        HttpsReply reply = HttpsGet(
            url, [failing] { return failing->canceled.load(); }, real);
        if (url == kVerisignUrl) {
            failing->armed = true;
        }
        return reply;
    };
    LookupWorker(job);
    EXPECT_EQ(sink->Calls(),
              Join({Banner(kRoot),
                    {"% no referral"},
                    Banner(kVerisignUrl),
                    {"The reply from rdap.verisign.com is too large to show", FakeSink::kIdle}}));
}

TEST_F(RdapWorkerTest, StopInsideTheBootstrapThenStartTheNextAtOnce) {
    const FakeWhoisServer rootServer(ServerScript::Reply("% no referral"));
    routes.Route(kRoot, rootServer);
    const UnansweredPort unanswered;

    const std::shared_ptr<FakeSink> first = sink;
    LookupJob* stalled = Job("google.com");
    HttpsSeams neverAnswered = *stalled->seams.https;
    neverAnswered.connectTo.insert(
        neverAnswered.connectTo.begin(),
        "data.iana.org:443:127.0.0.1:" + std::to_string(unanswered.Port()));
    auto inBootstrap = std::make_shared<std::atomic<bool>>(false);
    stalled->seams.httpsGet = [first, neverAnswered, inBootstrap](const std::string& url) {
        inBootstrap->store(true);
        return HttpsGet(
            url, [first] { return first->IsCanceled(); }, neverAnswered);
    };
    std::thread firstWorker(&LookupWorker, stalled);
    const bool reached = WaitUntil("the first lookup inside the bootstrap",
                                   [&inBootstrap] { return inBootstrap->load(); });
    first->canceled = true;
    sink = std::make_shared<FakeSink>();
    std::thread secondWorker(&LookupWorker, Job("google.com"));
    firstWorker.join();
    secondWorker.join();

    ASSERT_TRUE(reached);
    EXPECT_EQ(first->Calls(), Join({Banner(kRoot),
                                    {"% no referral"},
                                    Banner(kRdapBootstrapUrl),
                                    {"User canceled!", FakeSink::kIdle}}));
    EXPECT_EQ(sink->Calls(), Join({Banner(kRoot),
                                   {"% no referral"},
                                   Banner(kVerisignUrl),
                                   RdapLines("verisign-domain-google.com.json"),
                                   Banner(kMarkMonitorUrl),
                                   MarkMonitorAfterVerisign(),
                                   {FakeSink::kFinished, FakeSink::kIdle}}));
}

}  // namespace
