// The output box on the path a lookup takes: the reply's lines handed over by
// a thread that is not the window's (the worker's place), through the
// window's cross-thread delivery, into the real box, which repaints as the
// event loop turns; the clock stops when the "Finished!" box is asked for,
// as the user sees it after Enter. The floor, timed in the same run, is the
// same lines appended one by one on the window's own thread, where no
// delivery is needed, then painted.
//
// Three figures, each a ratio to its floor:
// - a 65 KB whois reply of about 1,600 lines;
// - an RDAP reply of about 1 MB rendered (by the worker) into 20,000 lines;
// - the whois reply into a box that already holds 2 MB, over the same into an
//   empty box (the cost of a line must not grow with the transcript).
//
// Beside them, on Linux, the resident memory that 20 such whois replies add
// to the box, as a multiple of their bytes, and what is left after Clear;
// measured first, in a process that has not yet held a larger box.
//
// Usage: tarnby_bench_output_box [rounds]   (default 5)
// Qt: offscreen unless QT_QPA_PLATFORM says otherwise (xcb under Xvfb).
// Win32: under Wine, the system's edit control.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/dialog/MessageBoxSeam.h"
#include "res/resource.h"
#include "ui/LookupSession.h"
#include "ui/TarnbyDlg.h"
#include "whois/RenderReply.h"
#include "whois/rdap/RdapReply.h"

#ifdef _WIN32
#include "platform/win32/DialogHandles.h"
#else
#include <QApplication>
#include <QWidget>

#include "platform/qt/DialogWidgets.h"
#endif

#if defined(__linux__)
#include <unistd.h>

#include <fstream>
#endif

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kReplyBytes = 65534;  // the most a reply buffer holds
constexpr std::size_t kTranscriptBytes = 2 * 1024 * 1024;

// About 1600 lines of registry-like text per kReplyBytes, CR LF ended,
// exactly `bytes`.
std::string MakeWhoisReply(std::size_t bytes = kReplyBytes) {
    static const char* const kFields[] = {"Domain Name",  "Registry Domain ID", "Registrar",
                                          "Updated Date", "Name Server",        "Domain Status"};
    std::string reply;
    for (int line = 0; reply.size() < bytes; ++line) {
        char text[96];
        std::snprintf(text, sizeof(text), "   %s: VALUE-%06d.EXAMPLE\r\n", kFields[line % 6], line);
        reply += text;
    }
    reply.resize(bytes);
    return reply;
}

// A domain's RDAP record of about 1 MB whose remarks render into more lines
// than a reply shows: the renderer stops at its 20,000.
std::string MakeRdapBody() {
    std::string body =
        "{\"objectClassName\":\"domain\",\"ldhName\":\"EXAMPLE.TEST\",\"remarks\":[{\"title\":"
        "\"Terms\",\"description\":[";
    // Just inside the most a reply body may hold.
    for (int line = 0; body.size() < 1024 * 1024 - 64; ++line) {
        char text[96];
        std::snprintf(text, sizeof(text), "%s\"Paragraph %06d of the terms.\"",
                      line == 0 ? "" : ",", line);
        body += text;
    }
    body += "]}]}";
    return body;
}

std::wstring MakeTranscript() {
    std::wstring text;
    const std::wstring line = L"   Registrar WHOIS Server: whois.example.test (earlier lookup)\r\n";
    while (text.size() < kTranscriptBytes) text += line;
    return text;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Window's thread: the box paints what it holds now, as the event loop's
// next paint would.
void PaintBoxNow(const CDialogBase& dlg) {
#ifdef _WIN32
    UpdateWindow(DialogItemHandle(dlg, IDC_EDIT_RESULT));
#else
    DialogItemWidget(dlg, IDC_EDIT_RESULT)->repaint();
#endif
}

// What one reply is for the box: the lines as the worker hands them over.
// An RDAP reply is rendered by the worker itself, as in a lookup.
struct Reply {
    std::string whoisText;  // RenderReply's input, or empty
    std::string rdapBody;   // RenderRdapReply's input, or empty
};

bool HandOver(const Reply& reply, LookupSink& sink) {
    if (!reply.whoisText.empty()) return RenderReply(reply.whoisText.c_str(), sink);
    const std::optional<RdapReply> rendered = RenderRdapReply(reply.rdapBody);
    if (!rendered) return false;
    for (const std::string& line : rendered->lines) {
        if (!sink.Append(line)) return false;
    }
    return true;
}

// Takes the lines on the window's thread, one AppendOutput each.
class WindowThreadSink : public LookupSink {
  public:
    explicit WindowThreadSink(CTarnbyDlg& dlg) : m_dlg(dlg) {}
    bool Append(std::string_view narrowLine) override {
        m_dlg.AppendOutput("%.*s", static_cast<int>(narrowLine.size()), narrowLine.data());
        return true;
    }
    bool SetIdle() override { return true; }
    bool ShowFinished() override { return true; }
    bool IsCanceled() const override { return false; }

  private:
    CTarnbyDlg& m_dlg;
};

struct Timing {
    double program = 0;  // the lookup's path
    double floor = 0;    // on the window's thread
};

// One round in a fresh window whose box starts with `before`. Both runs end
// with the box painted; false in ok when the box did not get every line.
Timing TimeRound(const Reply& reply, const std::wstring& before, bool& ok) {
    CTarnbyDlg dlg;
    Timing timing;
    std::size_t expected = 0;
    std::thread driver([&] {
        while (!dlg.IsWindowAlive()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        dlg.RunOnWindowThread([] {});  // the window's initialisation is over

        auto reset = [&] {
            dlg.SetDlgItemText(IDC_EDIT_RESULT, before);
            dlg.RunOnWindowThread([&] { PaintBoxNow(dlg); });
        };

        reset();
        Clock::time_point start = Clock::now();
        dlg.RunOnWindowThread([&] {
            WindowThreadSink sink(dlg);
            HandOver(reply, sink);
            PaintBoxNow(dlg);
        });
        timing.floor = SecondsSince(start);
        expected = dlg.GetDlgItemText(IDC_EDIT_RESULT).size();

        reset();
        // Generation 0 is the window's latest lookup until it starts one.
        const auto session = std::make_shared<LookupSession>(dlg, 0u);
        start = Clock::now();
        HandOver(reply, *session);
        session->ShowFinished();
        dlg.RunOnWindowThread([&] { PaintBoxNow(dlg); });
        timing.program = SecondsSince(start);
        ok = ok && dlg.GetDlgItemText(IDC_EDIT_RESULT).size() == expected;
        dlg.RunOnWindowThread([&] { dlg.EndDialog(IDOK); });
    });
    dlg.DoModal();
    driver.join();
    return timing;
}

#if defined(__linux__)
long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

struct Memory {
    long start = 0;         // KiB, the box empty after one reply and Clear
    long full = 0;          // KiB, after the replies
    long cleared = 0;       // KiB, after Clear
    std::size_t bytes = 0;  // the replies' bytes
};

// In one window: a reply and Clear first (fonts, the first paint), then
// `lookups` replies on the lookup's path, each painted, then Clear. Clear
// is the program's own: the dialog sets the box to nothing.
Memory MeasureMemory(const Reply& reply, int lookups) {
    CTarnbyDlg dlg;
    Memory memory;
    std::thread driver([&] {
        while (!dlg.IsWindowAlive()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        dlg.RunOnWindowThread([] {});
        const auto lookup = [&] {
            const auto session = std::make_shared<LookupSession>(dlg, 0u);
            HandOver(reply, *session);
            session->ShowFinished();
            dlg.RunOnWindowThread([&] { PaintBoxNow(dlg); });
        };
        const auto clear = [&] {
            dlg.SetDlgItemText(IDC_EDIT_RESULT, L"");
            dlg.RunOnWindowThread([&] { PaintBoxNow(dlg); });
        };
        lookup();
        clear();
        memory.start = ResidentKiB();
        for (int n = 0; n < lookups; ++n) lookup();
        memory.full = ResidentKiB();
        memory.bytes = reply.whoisText.size() * static_cast<std::size_t>(lookups);
        clear();
        memory.cleared = ResidentKiB();
        dlg.RunOnWindowThread([&] { dlg.EndDialog(IDOK); });
    });
    dlg.DoModal();
    driver.join();
    return memory;
}
#endif

void Report(const char* what, const std::vector<Timing>& rounds, const char* goal) {
    std::vector<double> program;
    std::vector<double> floor;
    std::vector<double> ratios;
    for (const Timing& t : rounds) {
        program.push_back(t.program);
        floor.push_back(t.floor);
        ratios.push_back(t.program / t.floor);
    }
    std::printf("| %s | %.2f | %.2f | %.3f | %.3f | %s |\n", what, Median(program) * 1000,
                Median(floor) * 1000, Median(program) / Median(floor), Median(ratios), goal);
}

}  // namespace

int main(int argc, char** argv) {
#ifndef _WIN32
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#endif
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    // The "Finished!" box is answered at once: the clock stops when it is
    // asked for.
    MessageBoxSeam::SetAutoAnswer([](const std::wstring&, const std::wstring&) {});

    const Reply whois{MakeWhoisReply(), {}};
    // Twice the text: a box whose cost grew with its text would take four
    // times as long.
    const Reply twice{MakeWhoisReply(2 * kReplyBytes), {}};
    const Reply rdap{{}, MakeRdapBody()};
    const std::wstring transcript = MakeTranscript();
    const std::optional<RdapReply> rdapLines = RenderRdapReply(rdap.rdapBody);

    bool ok = rdapLines.has_value();
#if defined(__linux__)
    constexpr int kMemoryLookups = 20;
    const Memory memory = MeasureMemory(whois, kMemoryLookups);
#endif
    std::vector<Timing> whoisRounds;
    std::vector<Timing> rdapRounds;
    std::vector<Timing> fullRounds;
    std::vector<Timing> twiceRounds;
    TimeRound(whois, L"", ok);  // warm-up: fonts, layout caches
    for (int round = 0; round < rounds; ++round) {
        // Taking turns keeps drift in the machine's load off the ratios.
        whoisRounds.push_back(TimeRound(whois, L"", ok));
        fullRounds.push_back(TimeRound(whois, transcript, ok));
        rdapRounds.push_back(TimeRound(rdap, L"", ok));
        twiceRounds.push_back(TimeRound(twice, L"", ok));
    }

    std::printf(
        "whois reply: %zu bytes, %ld lines; RDAP body: %zu bytes, %zu lines; "
        "transcript before: %zu characters; %d rounds\n\n",
        whois.whoisText.size(),
        static_cast<long>(std::count(whois.whoisText.begin(), whois.whoisText.end(), '\n')) + 1,
        rdap.rdapBody.size(), rdapLines ? rdapLines->lines.size() : 0, transcript.size(), rounds);
    std::printf(
        "| reply | lookup's path, median ms | floor, median ms | ratio of medians | "
        "median of ratios | goal |\n|---|---|---|---|---|---|\n");
    Report("65 KB whois, empty box", whoisRounds, "<= 1.3");
    Report("1 MB RDAP, empty box", rdapRounds, "<= 1.3");
    Report("65 KB whois, box holding 2 MB", fullRounds, "");
    Report("130 KB whois, empty box", twiceRounds, "");

    std::vector<double> empty;
    std::vector<double> full;
    for (const Timing& t : whoisRounds) empty.push_back(t.program);
    for (const Timing& t : fullRounds) full.push_back(t.program);
    std::vector<double> doubled;
    for (const Timing& t : twiceRounds) doubled.push_back(t.program);
    std::printf("\nratio 2 MB / empty box, lookup's path: %.3f (goal <= 1.5)\n",
                Median(full) / Median(empty));
    std::printf(
        "ratio 130 KB / 65 KB, lookup's path: %.3f (2 grows with the text, 4 with its "
        "square)\n",
        Median(doubled) / Median(empty));
#if defined(__linux__)
    std::printf(
        "memory: %d whois replies add %ld KiB, %.2f times their %zu bytes (goal <= 4); "
        "after Clear %+.1f %% of the %ld KiB before them (goal within 10 %%)\n",
        kMemoryLookups, memory.full - memory.start,
        static_cast<double>(memory.full - memory.start) * 1024 / static_cast<double>(memory.bytes),
        memory.bytes,
        100.0 * static_cast<double>(memory.cleared - memory.start) /
            static_cast<double>(memory.start),
        memory.start);
#endif
    if (!ok) std::printf("ERROR: the box lost or gained lines\n");
    return ok ? 0 : 1;
}
