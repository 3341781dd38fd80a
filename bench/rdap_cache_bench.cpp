// The first RDAP lookup of a run with IANA's bootstrap registry kept on disk
// and unexpired, beside the same lookup with an empty cache folder. Every
// RDAP service is the tests' HTTPS server on loopback, answering each
// request after an injected 200 ms, as a distant server would; the root
// refuses port 43 at once, so both lookups go straight to RDAP. Goal: the
// kept registry saves one request and the lookup takes at most 0.7 times
// as long.
//
// Each lookup runs on the worker thread as the program's do, from Enter to
// the moment the "Finished!" box would come up; the two cases take turns.
//
// Usage: tarnby_bench_rdap_cache [rounds]   (default 5)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FakeHttpsServer.h"
#include "FakeWhoisServer.h"
#include "GoogleLookupSink.h"
#include "whois/LookupJob.h"
#include "whois/QueryType.h"
#include "whois/rdap/RdapBootstrapCache.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Timed {
    double seconds;
    std::size_t requests;
};

// The first lookup of a run whose cache folder is `folder`.
Timed FirstLookup(const std::filesystem::path& folder, const AddressList& root,
                  const FakeHttpsServer& https) {
    ResetRdapBootstrapForTesting();
    SetRdapCacheFolderForTesting(folder);
    const std::size_t before = https.Paths().size();
    auto sink = std::make_shared<GoogleLookupSink>();
    auto* job = new LookupJob{
        LookupRequest{"google.com", QueryType::Domain, "default server", 1}, sink, {}};
    job->request.mayUseRdap = true;
    job->seams.resolve = [root](const std::string&) { return std::optional<AddressList>(root); };
    job->seams.https = https.Seams({"data.iana.org", "rdap.verisign.com", "rdap.markmonitor.com"});
    const Clock::time_point enter = Clock::now();
    std::thread worker(&LookupWorker, job);
    worker.join();
    return Timed{sink->SecondsFrom(enter), https.Paths().size() - before};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    FakeHttpsServer::Options options;
    options.names = {"data.iana.org", "rdap.verisign.com", "rdap.markmonitor.com"};
    options.routes = {
        "/rdap/dns.json=file:iana-dns-2026-07-14.json,cache-control:max-age=3600,delay:200",
        "/com/v1/domain/google.com=file:verisign-domain-google.com.json,delay:200",
        "/rdap/domain/GOOGLE.COM=file:markmonitor-domain-google.com.json,delay:200"};
    const FakeHttpsServer https(options);
    if (!https.IsReady()) {
        std::fprintf(stderr, "the HTTPS server did not start: %s\n", https.Problem().c_str());
        return 1;
    }
    const RefusingPort refusing;
    const AddressList root{refusing.Endpoint()};
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / "tarnby-bench-rdap-cache";
    const std::filesystem::path empty = work / "empty";
    const std::filesystem::path kept = work / "kept";
    std::filesystem::remove_all(work);
    // The kept folder's registry comes from a lookup of its own, as the
    // run before would have left it.
    FirstLookup(kept, root, https);

    std::vector<double> emptySeconds;
    std::vector<double> keptSeconds;
    bool whole = true;
    bool oneFewer = true;
    std::printf("%-6s %18s %10s %18s %10s %8s\n", "round", "empty cache, s", "requests",
                "kept registry, s", "requests", "ratio");
    for (int round = 1; round <= rounds; ++round) {
        std::filesystem::remove_all(empty);
        const Timed fromEmpty = FirstLookup(empty, root, https);
        const Timed fromKept = FirstLookup(kept, root, https);
        whole = whole && fromEmpty.seconds > 0 && fromKept.seconds > 0;
        oneFewer = oneFewer && fromKept.requests + 1 == fromEmpty.requests;
        emptySeconds.push_back(fromEmpty.seconds);
        keptSeconds.push_back(fromKept.seconds);
        std::printf("%-6d %18.3f %10zu %18.3f %10zu %8.3f\n", round, fromEmpty.seconds,
                    fromEmpty.requests, fromKept.seconds, fromKept.requests,
                    fromKept.seconds / fromEmpty.seconds);
    }
    ResetRdapBootstrapForTesting();
    std::filesystem::remove_all(work);
    const double ratio = Median(keptSeconds) / Median(emptySeconds);
    std::printf("%-6s %18.3f %10s %18.3f %10s %8.3f\n", "median", Median(emptySeconds), "",
                Median(keptSeconds), "", ratio);
    std::printf(
        "kept registry: one request fewer in every round (%s); time %.3f of the empty "
        "cache's, goal at most 0.7 (%s)\n",
        oneFewer ? "met" : "NOT MET", ratio, ratio <= 0.7 ? "met" : "NOT MET");
    if (!whole) {
        std::fprintf(stderr, "a lookup did not end with the registrar's RDAP record\n");
        return 1;
    }
    return 0;
}
