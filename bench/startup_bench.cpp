// Start-up: the time from a program's start to the first mapping of its
// window (X11 MapNotify), and its peak resident memory once the window is up,
// for the program and for a bare dialog of the toolkit built with the same
// flags (bare_dialog.cpp), in turns, in the same run. The same dialog holding
// a line of text and a text box runs in the turns too: a bare dialog never
// sets up the toolkit's fonts, which any window with words in it does, so
// the ratio against it says how much of the rest is the program's own.
//
// Usage (an X server without a window manager, e.g. under xvfb-run):
//   tarnby_bench_startup PROGRAM BARE_DIALOG [rounds [OTHER_PROGRAM...]]
// rounds defaults to 20. Other programs (an earlier build of the program, to
// set before and after side by side) take the same turns, each with its
// ratio against the bare dialog.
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
Start TimeStart(xcb_connection_t* x, const char* program, const char* option = nullptr) {
    Start result;
    char* const argv[] = {const_cast<char*>(program), const_cast<char*>(option), nullptr};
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
        std::fprintf(stderr, "usage: %s PROGRAM BARE_DIALOG [rounds [OTHER_PROGRAM...]]\n",
                     argv[0]);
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

    struct Row {
        const char* name;
        const char* program;
        const char* option;
        std::vector<double> seconds, peakKiB;
    };
    std::vector<Row> rows = {{"program", argv[1], nullptr, {}, {}},
                             {"bare dialog", argv[2], nullptr, {}, {}},
                             {"dialog with text", argv[2], "--text", {}, {}}};
    for (int other = 4; other < argc; ++other)
        rows.push_back({argv[other], argv[other], nullptr, {}, {}});
    bool ok = true;
    // Warm-up: the libraries into the page cache.
    for (const Row& row : rows) TimeStart(x, row.program, row.option);
    for (int round = 0; round < rounds; ++round) {
        for (Row& row : rows) {
            const Start start = TimeStart(x, row.program, row.option);
            ok = ok && start.seconds >= 0;
            row.seconds.push_back(start.seconds);
            row.peakKiB.push_back(static_cast<double>(start.peakKiB));
        }
    }
    xcb_disconnect(x);

    std::printf(
        "%d rounds, in turns\n\n| | to first mapping, median ms | peak RSS, median KiB |\n"
        "|---|---|---|\n",
        rounds);
    for (const Row& row : rows) {
        std::printf("| %s | %.1f | %.0f |\n", row.name, Median(row.seconds) * 1000,
                    Median(row.peakKiB));
    }
    const Row& program = rows[0];
    const Row& bare = rows[1];
    const Row& withText = rows[2];
    std::printf("\nratio start-up: %.3f (goal <= 1.3)\nratio peak RSS: %.3f (goal <= 1.3)\n",
                Median(program.seconds) / Median(bare.seconds),
                Median(program.peakKiB) / Median(bare.peakKiB));
    std::printf("against the dialog with text: start-up %.3f, peak RSS %.3f\n",
                Median(program.seconds) / Median(withText.seconds),
                Median(program.peakKiB) / Median(withText.peakKiB));
    for (std::size_t other = 3; other < rows.size(); ++other) {
        std::printf("%s against the bare dialog: start-up %.3f, peak RSS %.3f\n", rows[other].name,
                    Median(rows[other].seconds) / Median(bare.seconds),
                    Median(rows[other].peakKiB) / Median(bare.peakKiB));
    }
    if (!ok) std::printf("ERROR: a start showed no window\n");
    return ok ? 0 : 1;
}
