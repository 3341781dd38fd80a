// The time from Enter to the RDAP answer when the network drops port 43:
// both of the root's addresses leave the connect hanging (a loopback
// listener whose accept queue is full), so the lookup gives each address up
// in turn before RDAP asks the registry and the registrar. Beside it, the
// same lookup with a root that refuses at once: the part of the time that
// is the waiting. Goal: under 12 s with port 43 dropped.
//
// After the dropped lookup, a second one on the same network, as the user's
// next lookup in the same run: the root's time-out is remembered, so it goes
// straight to RDAP. Goal: at most 0.2 times the first.
//
// The first lookup of each case is the run's first (the bootstrap registry
// fetched anew, no time-out remembered), the RDAP services are the tests'
// HTTPS server on loopback, and the cases take turns.
//
// Usage: tarnby_bench_rdap_fallback [rounds]   (default 3)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FakeHttpsServer.h"
#include "FakeWhoisServer.h"
#include "GoogleLookupSink.h"
#include "whois/DroppedPorts.h"
#include "whois/LookupJob.h"
#include "whois/QueryType.h"
#include "whois/rdap/RdapBootstrapCache.h"

namespace {

using Clock = std::chrono::steady_clock;

// firstOfRun: as if the program had just started; otherwise what earlier
// lookups left (the bootstrap registry, a remembered time-out) stays.
double TimedLookup(const AddressList& rootAddresses, const FakeHttpsServer& https,
                   bool firstOfRun) {
    if (firstOfRun) {
        ResetRdapBootstrapForTesting();
        ForgetDroppedPortsForTesting();
    }
    auto sink = std::make_shared<GoogleLookupSink>();
    auto* job = new LookupJob{
        LookupRequest{"google.com", QueryType::Domain, "default server", 1}, sink, {}};
    job->request.mayUseRdap = true;
    job->seams.resolve = [rootAddresses](const std::string&) {
        return std::optional<AddressList>(rootAddresses);
    };
    job->seams.https = https.Seams({"data.iana.org", "rdap.verisign.com", "rdap.markmonitor.com"});
    const Clock::time_point enter = Clock::now();
    std::thread worker(&LookupWorker, job);
    worker.join();
    return sink->SecondsFrom(enter);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    FakeHttpsServer::Options options;
    options.names = {"data.iana.org", "rdap.verisign.com", "rdap.markmonitor.com"};
    options.routes = {"/rdap/dns.json=file:iana-dns-2026-07-14.json",
                      "/com/v1/domain/google.com=file:verisign-domain-google.com.json",
                      "/rdap/domain/GOOGLE.COM=file:markmonitor-domain-google.com.json"};
    const FakeHttpsServer https(options);
    if (!https.IsReady()) {
        std::fprintf(stderr, "the HTTPS server did not start: %s\n", https.Problem().c_str());
        return 1;
    }
    const UnansweredPort droppedA;
    const UnansweredPort droppedB;
    const RefusingPort refusingA;
    const RefusingPort refusingB;
    const AddressList dropped{droppedA.Endpoint(), droppedB.Endpoint()};
    const AddressList refusing{refusingA.Endpoint(), refusingB.Endpoint()};

    std::vector<double> droppedSeconds;
    std::vector<double> secondSeconds;
    std::vector<double> refusedSeconds;
    std::vector<double> ratios;
    bool whole = true;
    std::printf("%-6s %20s %20s %20s %12s\n", "round", "port 43 dropped, s", "second dropped, s",
                "port 43 refused, s", "second/first");
    for (int round = 1; round <= rounds; ++round) {
        const double droppedTime = TimedLookup(dropped, https, true);
        const double secondTime = TimedLookup(dropped, https, false);
        const double refusedTime = TimedLookup(refusing, https, true);
        whole = whole && droppedTime > 0 && secondTime >= 0 && refusedTime >= 0;
        droppedSeconds.push_back(droppedTime);
        secondSeconds.push_back(secondTime);
        refusedSeconds.push_back(refusedTime);
        ratios.push_back(secondTime / droppedTime);
        std::printf("%-6d %20.3f %20.3f %20.3f %12.3f\n", round, droppedTime, secondTime,
                    refusedTime, ratios.back());
    }
    const double droppedMedian = Median(droppedSeconds);
    const double refusedMedian = Median(refusedSeconds);
    const double ratioMedian = Median(ratios);
    std::printf("%-6s %20.3f %20.3f %20.3f %12.3f\n", "median", droppedMedian,
                Median(secondSeconds), refusedMedian, ratioMedian);
    std::printf("waiting for the dropped port: %.3f s; goal: the answer under 12 s (%s)\n",
                droppedMedian - refusedMedian, droppedMedian < 12.0 ? "met" : "NOT MET");
    std::printf("second lookup with port 43 dropped: %.3f of the first; goal: at most 0.2 (%s)\n",
                ratioMedian, ratioMedian <= 0.2 ? "met" : "NOT MET");
    if (!whole) {
        std::fprintf(stderr, "a lookup did not end with the registrar's RDAP record\n");
        return 1;
    }
    return 0;
}
