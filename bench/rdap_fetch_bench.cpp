// The cost of an RDAP lookup's transport, against the tests' own HTTPS server
// on loopback (fake_https_server.py, one process, names routed to it).
//
// One round of the lookup: IANA's bootstrap (forgotten before each round, so
// it is fetched every time), the registry's record of google.com and the
// registrar's record it links to, rendered into a sink that counts lines:
// the program's whole RDAP step. Against it, a minimal libcurl fetch of the
// same three URLs written here: one easy handle per URL, the same CA and
// routing, the body kept in a string. The two take turns, so drift in the
// machine's load touches both alike. Goal: a median ratio under 1.2.
//
// Usage: tarnby_bench_rdap_fetch [rounds]   (default 40, after 3 warm-up rounds)
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "FakeHttpsServer.h"
#include "whois/LookupJob.h"
#include "whois/LookupPlan.h"
#include "whois/QueryType.h"
#include "whois/rdap/RdapBootstrapCache.h"
#include "whois/rdap/RdapLookup.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::vector<std::string> kHosts = {"data.iana.org", "rdap.verisign.com",
                                         "rdap.markmonitor.com"};
const std::vector<std::string> kUrls = {
    "https://data.iana.org/rdap/dns.json",
    "https://rdap.verisign.com/com/v1/domain/google.com",
    "https://rdap.markmonitor.com/rdap/domain/GOOGLE.COM",
};

class CountingSink : public LookupSink {
  public:
    bool Append(std::string_view) override {
        ++lines;
        return true;
    }
    bool SetIdle() override { return true; }
    bool ShowFinished() override { return true; }
    bool IsCanceled() const override { return false; }
    std::size_t lines = 0;
};

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The program's RDAP step for google.com; the lines it wrote.
std::size_t Lookup(const ExchangeSeams& seams) {
    ResetRdapBootstrapForTesting();
    CountingSink sink;
    const RdapStepPlan plan = *PlanRdap(QueryType::Domain, "google.com").step;
    const RdapStepEnd end = RunRdapStep(plan, sink, seams, [] { return false; });
    return end == RdapStepEnd::Finished ? sink.lines : 0;
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// The baseline: the three URLs, one plain easy transfer each; the bytes
// received in all.
std::size_t PlainFetches(const HttpsSeams& seams) {
    curl_slist* connectTo = nullptr;
    for (const std::string& entry : seams.connectTo) {
        connectTo = curl_slist_append(connectTo, entry.c_str());
    }
    std::size_t bytes = 0;
    for (const std::string& url : kUrls) {
        std::string body;
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_CAINFO, seams.extraCaFile.c_str());
        curl_easy_setopt(easy, CURLOPT_CONNECT_TO, connectTo);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        if (curl_easy_perform(easy) == CURLE_OK) {
            bytes += body.size();
        }
        curl_easy_cleanup(easy);
    }
    curl_slist_free_all(connectTo);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
    FakeHttpsServer::Options options;
    options.names = kHosts;
    options.routes = {
        "/rdap/dns.json=file:iana-dns-2026-07-14.json",
        "/com/v1/domain/google.com=file:verisign-domain-google.com.json",
        "/rdap/domain/GOOGLE.COM=file:markmonitor-domain-google.com.json",
    };
    const FakeHttpsServer server(options);
    if (!server.IsReady()) {
        std::fprintf(stderr, "the HTTPS server did not start: %s\n", server.Problem().c_str());
        return 1;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    ExchangeSeams seams;
    seams.https = server.Seams(kHosts);

    const std::size_t wantedLines = Lookup(seams);
    const std::size_t wantedBytes = PlainFetches(*seams.https);
    if (wantedLines == 0 || wantedBytes == 0) {
        std::fprintf(stderr, "a warm-up round failed: %zu lines, %zu bytes\n", wantedLines,
                     wantedBytes);
        return 1;
    }
    for (int i = 0; i < 2; ++i) {
        Lookup(seams);
        PlainFetches(*seams.https);
    }

    std::vector<double> lookups;
    std::vector<double> fetches;
    std::vector<double> ratios;
    bool lost = false;
    for (int round = 0; round < rounds; ++round) {
        Clock::time_point start = Clock::now();
        lost |= Lookup(seams) != wantedLines;
        lookups.push_back(MsSince(start));
        start = Clock::now();
        lost |= PlainFetches(*seams.https) != wantedBytes;
        fetches.push_back(MsSince(start));
        ratios.push_back(lookups.back() / fetches.back());
    }
    const double lookup = Median(lookups);
    const double fetch = Median(fetches);
    std::printf("RDAP lookup (bootstrap, registry, registrar), %d rounds in turns\n", rounds);
    std::printf("| measurement | median ms |\n|---|---|\n");
    std::printf("| the program's RDAP step (%zu lines) | %.3f |\n", wantedLines, lookup);
    std::printf("| minimal libcurl fetch of the 3 URLs (%zu bytes) | %.3f |\n", wantedBytes, fetch);
    std::printf("| ratio of the medians (goal < 1.2) | %.3f |\n", lookup / fetch);
    std::printf("| median of the rounds' ratios | %.3f |\n", Median(ratios));
    if (lost) {
        std::fprintf(stderr, "a round lost lines or bytes\n");
        return 1;
    }
    return 0;
}
