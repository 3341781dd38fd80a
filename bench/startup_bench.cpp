// Start-up: the time from a program's start to the first mapping of its
// window (X11 MapNotify), and its peak resident memory once the window is up,
// for the program and for a bare dialog of the toolkit built with the same
// flags (bare_dialog.cpp), in turns, in the same run.
//
// Usage (an X server without a window manager, e.g. under xvfb-run):
//   tarnby_bench_startup PROGRAM BARE_DIALOG [rounds]   (default 20)
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Start {
    double seconds = -1;  // to the first mapping; negative when none came
    long peakKiB = 0;     // VmHWM once the window is up
};

long PeakKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string row;
    while (std::getline(status, row)) {
        if (row.rfind("VmHWM:", 0) == 0) return std::stol(row.substr(6));
    }
    return 0;
}

// Starts the program and waits, up to 30 s, for a window to be mapped on the
// root: the program's, since nothing else runs on this display.
Start TimeStart(xcb_connection_t* x, const char* program) {
    Start result;
    char* const argv[] = {const_cast<char*>(program), nullptr};
    const Clock::time_point begin = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) return result;
    const Clock::time_point deadline = begin + std::chrono::seconds(30);
    while (Clock::now() < deadline && result.seconds < 0) {
        xcb_generic_event_t* event = xcb_poll_for_event(x);
        if (!event) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            result.seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        }
        std::free(event);
    }
    // Settled: whatever the start-up still does right after the mapping
    // counts towards its peak.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    result.peakKiB = PeakKiB(pid);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // The unmapping and what else the end left.
    while (xcb_generic_event_t* event = xcb_poll_for_event(x)) std::free(event);
    return result;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM BARE_DIALOG [rounds]\n", argv[0]);
        return 2;
    }
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 20;
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    std::vector<double> program, bare, programPeak, barePeak;
    bool ok = true;
    TimeStart(x, argv[1]);  // warm-up: the libraries into the page cache
    TimeStart(x, argv[2]);
    for (int round = 0; round < rounds; ++round) {
        for (int which = 0; which < 2; ++which) {
            const Start start = TimeStart(x, argv[1 + which]);
            ok = ok && start.seconds >= 0;
            (which == 0 ? program : bare).push_back(start.seconds);
            (which == 0 ? programPeak : barePeak).push_back(static_cast<double>(start.peakKiB));
        }
    }
    xcb_disconnect(x);

    std::printf(
        "%d rounds, in turns\n\n| | to first mapping, median ms | peak RSS, median KiB |\n"
        "|---|---|---|\n",
        rounds);
    std::printf("| program | %.1f | %.0f |\n", Median(program) * 1000, Median(programPeak));
    std::printf("| bare dialog | %.1f | %.0f |\n", Median(bare) * 1000, Median(barePeak));
    std::printf("\nratio start-up: %.3f (goal <= 1.3)\nratio peak RSS: %.3f (goal <= 1.3)\n",
                Median(program) / Median(bare), Median(programPeak) / Median(barePeak));
    if (!ok) std::printf("ERROR: a start showed no window\n");
    return ok ? 0 : 1;
}
