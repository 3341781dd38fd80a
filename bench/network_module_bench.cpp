// What the first lookup pays for the network module loaded on first use
// rather than at start-up: in a fresh process each round, the time of the
// first call of each kind against the same call made right after it, which
// finds the module (and libcurl, libproxy, libidn2) already set up.
//
// - a name conversion (DomainToAscii): loading the module and libidn2;
// - an HTTPS request to a loopback port where nothing listens (refused at
//   once), made after the conversion: libcurl's global set-up and libproxy's
//   first decision come on top of the loaded module.
//
// Usage: tarnby_bench_network_module [rounds]   (default 20)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/HttpsGet.h"
#include "platform/core/IdnToAscii.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

template <typename Call>
double Milliseconds(Call call) {
    const Clock::time_point begin = Clock::now();
    call();
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

// One fresh process: prints "first second first second" for the two kinds.
int Child() {
    bool ok = true;
    const auto convert = [&] {
        ok = DomainToAscii(L"b\u00fccher.example").outcome == IdnOutcome::Converted && ok;
    };
    const auto request = [&] {
        const HttpsReply reply = HttpsGet("https://127.0.0.1:1/", [] { return false; });
        ok = reply.outcome == HttpsOutcome::ConnectFailed && ok;
    };
    const double convertFirst = Milliseconds(convert);
    const double convertAgain = Milliseconds(convert);
    const double requestFirst = Milliseconds(request);
    const double requestAgain = Milliseconds(request);
    std::printf("%f %f %f %f\n", convertFirst, convertAgain, requestFirst, requestAgain);
    return ok ? 0 : 1;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return Child();
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    // No proxy of the machine's: the request goes straight to loopback.
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy",
                             "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
        unsetenv(name);
    }
    std::vector<double> columns[4];
    bool ok = true;
    for (int round = 0; round <= rounds; ++round) {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return 2;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        char child[] = "--child";
        char* const childArgv[] = {argv[0], child, nullptr};
        pid_t pid = 0;
        const int spawned =
            posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, childArgv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        std::string out;
        char buffer[256];
        ssize_t got = 0;
        while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<std::size_t>(got));
        close(pipeEnds[0]);
        int status = 0;
        if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            ok = false;
            continue;
        }
        double values[4];
        if (std::sscanf(out.c_str(), "%lf %lf %lf %lf", &values[0], &values[1], &values[2],
                        &values[3]) != 4) {
            ok = false;
            continue;
        }
        if (round == 0) continue;  // warm-up: the libraries into the page cache
        for (int column = 0; column < 4; ++column) columns[column].push_back(values[column]);
    }
    if (columns[0].empty()) {
        std::printf("ERROR: no round ended well\n");
        return 1;
    }
    std::printf(
        "%d rounds, each in a fresh process\n\n| call | first, median ms | again, median ms | "
        "extra, ms |\n|---|---|---|---|\n",
        rounds);
    const char* names[] = {"name conversion (loads the module)", "HTTPS request, refused"};
    for (int kind = 0; kind < 2; ++kind) {
        const double first = Median(columns[2 * kind]);
        const double again = Median(columns[2 * kind + 1]);
        std::printf("| %s | %.2f | %.2f | %.2f |\n", names[kind], first, again, first - again);
    }
    const double extra =
        Median(columns[0]) - Median(columns[1]) + Median(columns[2]) - Median(columns[3]);
    std::printf("\nthe first lookup's extra delay: %.2f ms\n", extra);
    if (!ok) std::printf("ERROR: a round failed (no module, or an unexpected outcome)\n");
    return ok ? 0 : 1;
}
