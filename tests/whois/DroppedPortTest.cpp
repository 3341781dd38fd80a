// A root whose port 43 timed out is passed over for ten minutes of the run:
// the next lookups go straight to RDAP with one line that says why. A
// refusal or a reset is met again, as it costs nothing.
#include <gtest/gtest.h>
#include <settings/BuildSettings.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "CaseName.h"
#include "FailureServers.h"
#include "FakeClock.h"
#include "FakeHttpsServer.h"
#include "FakeSink.h"
#include "FakeWhoisServer.h"
#include "RdapBoxLines.h"
#include "ReplyLines.h"
#include "TestSockets.h"
#include "WorkerCalls.h"
#include "platform/core/LocalTime.h"
#include "whois/DroppedPorts.h"
#include "whois/LookupJob.h"
#include "whois/QueryType.h"
#include "whois/RenderReply.h"
#include "whois/rdap/RdapBootstrapCache.h"
#include "whois/rdap/RdapReply.h"

namespace {

const std::string kRoot = kRootWhoisServer;
constexpr char kVerisignUrl[] = "https://rdap.verisign.com/com/v1/domain/google.com";
constexpr char kMarkMonitorUrl[] = "https://rdap.markmonitor.com/rdap/domain/GOOGLE.COM";
constexpr std::uint32_t kMinute = 60 * 1000;
const std::string kRemembered = kRoot + " did not answer on port 43 at 10:02; asking RDAP";

Calls GoogleOverRdap() {
    return Join({Banner(kVerisignUrl),
                 RdapLines("verisign-domain-google.com.json"),
                 Banner(kMarkMonitorUrl),
                 MarkMonitorAfterVerisign(),
                 {FakeSink::kFinished, FakeSink::kIdle}});
}

struct RootFailure {
    const char* name;
    std::function<AddressList(const FailureServers&, const UnansweredPort&)> addresses;
    const char* text;
    bool remembered;
    // How far the lookup's clock moves at each read: far for the cases that
    // wait out a limit, so it passes in a few looks; hardly at all where the
    // server's own reset must arrive before any limit.
    std::uint32_t clockStep = 5000;
};

const RootFailure kRootFailures[] = {
    {"ConnectHangs",
     [](const FailureServers&, const UnansweredPort& p) { return AddressList{p.Endpoint()}; },
     "Error socket!", true},
    {"Silent",
     [](const FailureServers& s, const UnansweredPort&) {
         return AddressList{s.silent.Endpoint()};
     },
     "Time out!", true},
    {"Refused",
     [](const FailureServers& s, const UnansweredPort&) {
         return AddressList{s.refusing.Endpoint()};
     },
     "Error socket!", false},
    {"Reset",
     [](const FailureServers& s, const UnansweredPort&) {
         return AddressList{s.resetting.Endpoint()};
     },
     "Receive Error!", false, 1},
    // One address that hangs before one that refuses: the wait was paid.
    {"HangsThenRefused",
     [](const FailureServers& s, const UnansweredPort& p) {
         return AddressList{p.Endpoint(), s.refusing.Endpoint()};
     },
     "Error socket!", true},
};

class DroppedPortTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        FakeHttpsServer::Options options;
        options.names = {"data.iana.org", "rdap.verisign.com", "rdap.markmonitor.com"};
        options.routes = {"/rdap/dns.json=file:iana-dns-2026-07-14.json",
                          "/com/v1/domain/google.com=file:verisign-domain-google.com.json",
                          "/rdap/domain/GOOGLE.COM=file:markmonitor-domain-google.com.json"};
        https = new FakeHttpsServer(options);
    }
    static void TearDownTestSuite() {
        delete https;
        https = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(https->IsReady()) << https->Problem();
        ResetRdapBootstrapForTesting();
        ForgetDroppedPortsForTesting();
        SetLocalTimeForTesting(LocalTime{2026, 7, 14, 10, 2, 41});
    }
    void TearDown() override {
        SetLocalTimeForTesting(std::nullopt);
        ForgetDroppedPortsForTesting();
    }

    // One lookup on the shared clock; the root resolves to `root`, and each
    // time the chain looks it up is counted.
    Calls Lookup(const AddressList& root, const std::string& query = "google.com",
                 int queryType = QueryType::Domain, int recursive = 1) {
        auto sink = std::make_shared<FakeSink>();
        auto* job =
            new LookupJob{LookupRequest{query, queryType, "default server", recursive}, sink, {}};
        job->request.mayUseRdap = true;
        job->seams.resolve = [root, resolved = rootResolved](const std::string& server) {
            if (server == kRoot) {
                ++*resolved;
            }
            return std::optional<AddressList>(server == kRoot ? root : AddressList{});
        };
        job->seams.https =
            https->Seams({"data.iana.org", "rdap.verisign.com", "rdap.markmonitor.com"});
        job->seams.tick = clock.Tick();
        std::thread worker(&LookupWorker, job);
        worker.join();
        return sink->Calls();
    }

    static FakeHttpsServer* https;
    // Each read moves on 5 s: a connect or reply wait gives up in a few looks.
    SharedClock clock{5000};
    std::shared_ptr<std::atomic<int>> rootResolved = std::make_shared<std::atomic<int>>(0);
};

FakeHttpsServer* DroppedPortTest::https = nullptr;

class RootFailsFirst : public DroppedPortTest, public testing::WithParamInterface<RootFailure> {
  protected:
    void SetUp() override {
        DroppedPortTest::SetUp();
        clock = SharedClock(GetParam().clockStep);
        if (std::string_view(GetParam().name) == "Reset" && !ConnectionsCanBeReset()) {
            GTEST_SKIP() << "this system closes a zero-linger socket in order, so no reset can "
                            "be staged";
        }
    }
    FailureServers servers;
    UnansweredPort unanswered;
};

// Nine minutes on, a root that timed out is not asked again; one that
// refused or reset is.
TEST_P(RootFailsFirst, OnlyATimeOutSendsTheNextLookupStraightToRdap) {
    const RootFailure& c = GetParam();
    const AddressList root = c.addresses(servers, unanswered);

    EXPECT_EQ(Lookup(root), Join({Banner(kRoot), {c.text}, GoogleOverRdap()}));
    clock.Advance(9 * kMinute);
    const Calls second = Lookup(root);

    if (c.remembered) {
        EXPECT_EQ(second, Join({{kRemembered}, GoogleOverRdap()}));
        EXPECT_EQ(rootResolved->load(), 1);
    } else {
        EXPECT_EQ(second, Join({Banner(kRoot), {c.text}, GoogleOverRdap()}));
        EXPECT_EQ(rootResolved->load(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(DroppedPort, RootFailsFirst, testing::ValuesIn(kRootFailures), CaseName());

// Ten minutes after the time-out the root is asked again, and a second
// time-out is remembered from its own time.
TEST_F(DroppedPortTest, ForgottenAfterTenMinutesAndRememberedAnew) {
    const UnansweredPort unanswered;
    const AddressList root{unanswered.Endpoint()};
    const Calls dropped = Join({Banner(kRoot), {"Error socket!"}, GoogleOverRdap()});

    EXPECT_EQ(Lookup(root), dropped);
    clock.Advance(10 * kMinute);
    SetLocalTimeForTesting(LocalTime{2026, 7, 14, 10, 13, 5});
    EXPECT_EQ(Lookup(root), dropped);
    clock.Advance(9 * kMinute);
    EXPECT_EQ(Lookup(root), Join({{kRoot + " did not answer on port 43 at 10:13; asking RDAP"},
                                  GoogleOverRdap()}));
    EXPECT_EQ(rootResolved->load(), 2);
}

// Where RDAP could not take over (recursion off, a raw query, a name RDAP
// cannot read as an address), the remembered root is asked as before.
TEST_F(DroppedPortTest, LookupsRdapCannotAnswerStillAskTheRoot) {
    const UnansweredPort unanswered;
    const AddressList root{unanswered.Endpoint()};
    ASSERT_EQ(Lookup(root), Join({Banner(kRoot), {"Error socket!"}, GoogleOverRdap()}));

    const Calls failed = Join({Banner(kRoot), {"Error socket!", FakeSink::kIdle}});
    EXPECT_EQ(Lookup(root, "google.com", QueryType::Domain, 0), failed);
    EXPECT_EQ(Lookup(root, "google.com", QueryType::Raw), failed);
    const Calls noRdap = Lookup(root, "not-an-address", QueryType::Ip);
    ASSERT_GE(noRdap.size(), 5u);
    EXPECT_EQ(Calls(noRdap.begin(), noRdap.begin() + 5), Join({Banner(kRoot), {"Error socket!"}}));
    EXPECT_EQ(rootResolved->load(), 4);
}

}  // namespace
