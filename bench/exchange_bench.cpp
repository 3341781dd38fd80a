// Costs of one whois exchange, against servers on loopback in this process.
//
//   (a) CPU and wall seconds of one exchange with a server that accepts and
//       stays silent, until the 8 s time limit ends it. Goal: under 0.05 s CPU.
//   (b) Median wall time of an exchange with a 2 KB reply, against a minimal
//       blocking connect/send/read-until-close exchange written here, as a
//       ratio measured in the same run. Goal: under 1.2.
//
// Usage: tarnby_bench_exchange [rounds]   (rounds of (b), default 400)
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "FakeWhoisServer.h"
#include "whois/LookupFailure.h"
#include "whois/QueryType.h"
#include "whois/ResolveWhoisHost.h"
#include "whois/WhoisClient.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A client aimed at the loopback server, resolving its numeric address the
// way the program resolves a host name.
std::unique_ptr<WhoisClient> LoopbackClient(const FakeWhoisServer& server) {
    auto client = std::make_unique<WhoisClient>();
    client->Setup("example.com", QueryType::Domain, server.Address(), 0);
    client->seams.resolve = [port = server.PortText()](const std::string& host) {
        return ResolveWhoisHost(host.c_str(), port.c_str());
    };
    return client;
}

// The baseline: resolve, blocking connect, send the line, read until the
// server closes. Returns the bytes read.
std::size_t PlainExchange(const FakeWhoisServer& server) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(server.Address().c_str(), server.PortText().c_str(), &hints, &list) != 0) {
        return 0;
    }
    std::size_t total = 0;
    const int fd = socket(list->ai_family, list->ai_socktype, list->ai_protocol);
    if (fd != -1 && connect(fd, list->ai_addr, list->ai_addrlen) == 0) {
        send(fd, "example.com\r\n", 13, MSG_NOSIGNAL);
        char buffer[4096];
        for (ssize_t got = 0; (got = recv(fd, buffer, sizeof(buffer), 0)) > 0;) {
            total += static_cast<std::size_t>(got);
        }
    }
    if (fd != -1) {
        close(fd);
    }
    freeaddrinfo(list);
    return total;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::string TwoKilobyteReply() {
    std::string reply;
    for (int line = 0; reply.size() < 2048; ++line) {
        reply += "Field " + std::to_string(line) + ": some registry data of a typical length\r\n";
    }
    reply.resize(2048);
    return reply;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 400;

    // (a) A silent server until the time limit.
    const FakeWhoisServer silent(ServerScript::Silent());
    const auto silentClient = LoopbackClient(silent);
    const double threadCpuBefore = Seconds(CLOCK_THREAD_CPUTIME_ID);
    const double processCpuBefore = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    const Clock::time_point silentStart = Clock::now();
    silentClient->Exchange();
    const double silentWall = SecondsSince(silentStart);
    const double silentThreadCpu = Seconds(CLOCK_THREAD_CPUTIME_ID) - threadCpuBefore;
    const double silentProcessCpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - processCpuBefore;
    const bool timedOut = silentClient->failed && silentClient->failure == LookupFailure::Timeout;

    // (b) A 2 KB reply, engine and baseline taking turns so that drift in the
    // machine's load touches both alike.
    const std::string reply = TwoKilobyteReply();
    const FakeWhoisServer answering(ServerScript::Reply(reply));
    const auto client = LoopbackClient(answering);
    std::vector<double> engineTimes;
    std::vector<double> plainTimes;
    bool allWhole = true;
    for (int round = 0; round < rounds + 20; ++round) {
        Clock::time_point start = Clock::now();
        client->Exchange();
        const double engine = SecondsSince(start);
        allWhole = allWhole && !client->failed &&
                   client->bytesReceived == static_cast<std::int32_t>(reply.size());

        start = Clock::now();
        const std::size_t plainBytes = PlainExchange(answering);
        const double plain = SecondsSince(start);
        allWhole = allWhole && plainBytes == reply.size();

        if (round >= 20) {  // the first rounds warm caches and the server up
            engineTimes.push_back(engine);
            plainTimes.push_back(plain);
        }
    }
    const double engineMedian = Median(engineTimes);
    const double plainMedian = Median(plainTimes);

    std::printf("| measurement | value | goal |\n|---|---|---|\n");
    std::printf("| (a) silent server: outcome | %s | Timeout |\n",
                timedOut ? "Timeout" : "NOT a time-out");
    std::printf("| (a) silent server: wall seconds | %.3f | about 8 |\n", silentWall);
    std::printf("| (a) silent server: CPU seconds of the exchange's thread | %.4f | < 0.05 |\n",
                silentThreadCpu);
    std::printf("| (a) silent server: CPU seconds of the whole process | %.4f | |\n",
                silentProcessCpu);
    std::printf("| (b) 2 KB reply: engine median wall ms (%d rounds) | %.3f | |\n", rounds,
                engineMedian * 1e3);
    std::printf("| (b) 2 KB reply: blocking baseline median wall ms | %.3f | |\n",
                plainMedian * 1e3);
    std::printf("| (b) ratio engine / baseline | %.3f | < 1.2 |\n", engineMedian / plainMedian);
    if (!allWhole) {
        std::printf("\nWARNING: some exchange in (b) did not receive the whole reply\n");
    }
    return timedOut && allWhole ? 0 : 1;
}
