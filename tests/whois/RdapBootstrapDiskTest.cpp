// IANA's bootstrap registries kept in the cache folder between runs: used
// while the answer's headers allow (a day at most), fetched again when
// expired, the expired copy used when that fetch fails, and a spoilt file
// replaced without costing the lookup anything.
#include <gtest/gtest.h>
#include <settings/BuildSettings.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "CaseName.h"
#include "RdapClockScope.h"
#include "RdapSamples.h"
#include "platform/core/CacheFolder.h"
#include "platform/core/ProcessId.h"
#include "whois/rdap/HttpFreshness.h"
#include "whois/rdap/RdapBootstrapCache.h"

namespace {

constexpr std::int64_t kHour = 60 * 60;
// 2026-07-14 10:00:00 UTC.
constexpr std::int64_t kMorning = 1784023200;

// --- how long an answer stays fresh ---------------------------------------------

struct FreshCase {
    const char* name;
    const char* cacheControl;
    const char* expires;
    std::int64_t seconds;
};

class Freshness : public testing::TestWithParam<FreshCase> {};

TEST_P(Freshness, ComesFromTheHeaders) {
    const FreshCase& c = GetParam();
    // Expires dates below are read against 2026-07-14 10:00:00 UTC.
    EXPECT_EQ(FreshSeconds(c.cacheControl, c.expires, kMorning), c.seconds);
}

INSTANTIATE_TEST_SUITE_P(
    RdapBootstrapDisk, Freshness,
    testing::Values(
        FreshCase{"NoHeaders", "", "", 0}, FreshCase{"MaxAge", "max-age=3600", "", 3600},
        FreshCase{"MaxAgeAmongOthers", "public, Max-Age = 7200 , must-revalidate", "", 7200},
        FreshCase{"MaxAgeQuoted", "max-age=\"60\"", "", 60},
        FreshCase{"MaxAgeCappedAtADay", "max-age=31536000", "", 86400},
        FreshCase{"MaxAgeUnreadable", "max-age=-5", "", 0},
        FreshCase{"NoStore", "no-store, max-age=3600", "", 0},
        FreshCase{"NoCache", "max-age=3600, no-cache", "", 0},
        FreshCase{"MaxAgeBeatsExpires", "max-age=60", "Tue, 14 Jul 2026 12:00:00 GMT", 60},
        FreshCase{"Expires", "", "Tue, 14 Jul 2026 12:30:00 GMT", 9000},
        FreshCase{"ExpiresCappedAtADay", "", "Fri, 14 Aug 2026 10:00:00 GMT", 86400},
        FreshCase{"ExpiresPast", "", "Mon, 13 Jul 2026 10:00:00 GMT", 0},
        FreshCase{"ExpiresZero", "", "0", 0},
        FreshCase{"ExpiresOtherForm", "", "Tuesday, 14-Jul-26 12:00:00 GMT", 0},
        FreshCase{"ExpiresNoSuchDay", "", "Mon, 30 Feb 2026 12:00:00 GMT", 0}),
    CaseName());

// --- the folder between runs ----------------------------------------------------

// A registry that differs from IANA's by one service, to tell which copy a
// lookup was given.
std::string OtherRegistry() {
    return R"({"version": "1.0", "services": [[["example"], ["https://rdap.other.example/"]]]})";
}

HttpsReply Answer(const std::string& body, const std::string& cacheControl) {
    HttpsReply reply;
    reply.outcome = HttpsOutcome::Ok;
    reply.status = 200;
    reply.body = body;
    reply.cacheControl = cacheControl;
    return reply;
}

class KeptOnDisk : public testing::Test {
  protected:
    void SetUp() override {
        // ctest runs each case in a process of its own, at once with others,
        // and a sanitizer's allocator gives every process the same addresses:
        // the process's number keeps their folders apart.
        folder = std::filesystem::temp_directory_path() /
                 ("tarnby-cache-test-" + std::to_string(CurrentProcessId()));
        std::filesystem::remove_all(folder);
        NewRun();
    }
    void TearDown() override {
        ResetRdapBootstrapForTesting();
        std::filesystem::remove_all(folder);
    }

    // As the program starting again: nothing in memory, the same folder.
    void NewRun() {
        ResetRdapBootstrapForTesting();
        SetRdapCacheFolderForTesting(folder / "tarnby");
    }

    // Asks for the domains' registry at `now`; the fetch, if made, answers
    // `answer`.
    BootstrapFetch Get(std::int64_t now, const HttpsReply& answer) {
        const RdapClockScope clock(now);
        return GetRdapBootstrap(RdapRegistry::Dns, [this, &answer](const std::string& url) {
            ++fetches;
            EXPECT_EQ(url, kRdapBootstrapUrl);
            return answer;
        });
    }

    std::filesystem::path File() const {
        return KeptBootstrapPath(folder / "tarnby", RdapRegistry::Dns);
    }
    std::string FileBytes() const { return ReadWholeFile(File(), 1 << 22).value_or(""); }

    std::filesystem::path folder;
    int fetches = 0;
    const HttpsReply iana = Answer(ReadRdapSample("iana-dns-2026-07-14.json"), "max-age=3600");
};

TEST_F(KeptOnDisk, FreshCopyServesTheNextRunWithoutARequest) {
    ASSERT_TRUE(Get(kMorning, iana).bootstrap);
    ASSERT_TRUE(std::filesystem::exists(File()));
    NewRun();

    const BootstrapFetch fetch = Get(kMorning + kHour - 1, Answer(OtherRegistry(), ""));

    EXPECT_EQ(fetches, 1);
    ASSERT_TRUE(fetch.bootstrap);
    EXPECT_EQ(fetch.bootstrap->FindBaseUrl("google.com"), "https://rdap.verisign.com/com/v1/");
    EXPECT_FALSE(fetch.staleSeconds);
}

// Expired by its max-age, by the day's cap, by an answer that allowed no
// reuse, or by a clock set back before the fetch: fetched again, and the
// new answer replaces the file.
TEST_F(KeptOnDisk, ExpiredCopyIsFetchedAgainAndReplaced) {
    const struct {
        const char* name;
        std::string cacheControl;
        std::int64_t later;
    } cases[] = {
        {"max-age", "max-age=3600", kHour},
        {"a day at most", "max-age=999999", 24 * kHour},
        {"no reuse", "no-store", 1},
        {"clock set back", "max-age=3600", -60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder);
        NewRun();
        fetches = 0;
        ASSERT_TRUE(Get(kMorning, Answer(iana.body, c.cacheControl)).bootstrap);
        NewRun();

        const BootstrapFetch renewed =
            Get(kMorning + c.later, Answer(OtherRegistry(), "max-age=3600"));

        EXPECT_EQ(fetches, 2);
        ASSERT_TRUE(renewed.bootstrap);
        EXPECT_EQ(renewed.bootstrap->FindBaseUrl("x.example"), "https://rdap.other.example/");
        NewRun();
        const BootstrapFetch kept = Get(kMorning + c.later + 60, iana);
        EXPECT_EQ(fetches, 2) << "the renewed copy is fresh from its own fetch";
        ASSERT_TRUE(kept.bootstrap);
        EXPECT_EQ(kept.bootstrap->FindBaseUrl("x.example"), "https://rdap.other.example/");
    }
}

// No registry from the network: the expired copy stands in, its age said,
// and it is neither replaced nor held, so the next lookup tries again.
TEST_F(KeptOnDisk, ExpiredCopyIsUsedWhenTheRenewalFails) {
    ASSERT_TRUE(Get(kMorning, iana).bootstrap);
    const std::string before = FileBytes();
    NewRun();
    HttpsReply timedOut;
    timedOut.outcome = HttpsOutcome::TimedOut;
    timedOut.host = "data.iana.org";
    const HttpsReply notARegistry = Answer("<html>maintenance</html>", "max-age=3600");

    for (const HttpsReply& failed : {timedOut, notARegistry}) {
        const BootstrapFetch stale = Get(kMorning + 3 * kHour + 30, failed);
        ASSERT_TRUE(stale.bootstrap);
        EXPECT_EQ(stale.bootstrap->FindBaseUrl("google.com"), "https://rdap.verisign.com/com/v1/");
        EXPECT_EQ(stale.staleSeconds, 3 * kHour + 30);
        EXPECT_EQ(stale.reply.outcome, failed.outcome);
    }
    EXPECT_EQ(fetches, 3);
    EXPECT_EQ(FileBytes(), before);
}

struct SpoiltCase {
    const char* name;
    std::function<std::string(const std::string& good)> spoil;
};

class SpoiltFile : public KeptOnDisk, public testing::WithParamInterface<SpoiltCase> {};

// Whatever the file holds, the lookup gets IANA's registry from the network,
// and the file is whole again for the next run.
TEST_P(SpoiltFile, IsIgnoredAndReplaced) {
    ASSERT_TRUE(Get(kMorning, iana).bootstrap);
    const std::string good = FileBytes();
    {
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        const std::string spoilt = GetParam().spoil(good);
        out.write(spoilt.data(), static_cast<std::streamsize>(spoilt.size()));
    }
    NewRun();

    const BootstrapFetch fetch = Get(kMorning + 60, iana);

    EXPECT_EQ(fetches, 2);
    ASSERT_TRUE(fetch.bootstrap);
    EXPECT_EQ(fetch.bootstrap->FindBaseUrl("google.com"), "https://rdap.verisign.com/com/v1/");
    EXPECT_FALSE(fetch.staleSeconds);
    NewRun();
    EXPECT_TRUE(Get(kMorning + 120, Answer(OtherRegistry(), "")).bootstrap);
    EXPECT_EQ(fetches, 2) << "the replaced file serves the next run";
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

INSTANTIATE_TEST_SUITE_P(
    RdapBootstrapDisk, SpoiltFile,
    testing::Values(
        SpoiltCase{"Empty", [](const std::string&) { return std::string(); }},
        SpoiltCase{"Truncated",
                   [](const std::string& good) { return good.substr(0, good.size() - 100); }},
        SpoiltCase{"HeaderOnly",
                   [](const std::string& good) { return good.substr(0, good.find("\n\n") + 2); }},
        SpoiltCase{"GrownAtTheEnd", [](const std::string& good) { return good + "\n"; }},
        SpoiltCase{"BareRegistryNotOurs",
                   [](const std::string&) { return ReadRdapSample("iana-dns-2026-07-14.json"); }},
        SpoiltCase{"NotARegistry",
                   [](const std::string& good) {
                       const std::string header = good.substr(0, good.find("\n\n") + 2);
                       return Replaced(header,
                                       "bytes " + std::to_string(good.size() - header.size()),
                                       "bytes 2") +
                              "{}";
                   }},
        SpoiltCase{"KeptForAnotherAddress",
                   [](const std::string& good) {
                       return Replaced(good, "url https://", "url https://mirror.");
                   }},
        SpoiltCase{
            "UnreadableNumbers",
            [](const std::string& good) { return Replaced(good, "keep-until ", "keep-until x"); }},
        SpoiltCase{"Binary", [](const std::string&) { return std::string("\0\xff\xfe\x01", 4); }}),
    CaseName());

// A folder that cannot be made costs nothing but the next run's fetch.
TEST_F(KeptOnDisk, FolderThatCannotBeWrittenOnlyCostsAFetch) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "tarnby") << "a file where the folder should be";
    ASSERT_TRUE(Get(kMorning, iana).bootstrap);
    NewRun();
    ASSERT_TRUE(Get(kMorning + 60, iana).bootstrap);
    EXPECT_EQ(fetches, 2);
}

}  // namespace
