// The output box: the cost of showing one large reply, in an empty box and in
// a box that already holds 2 MB of transcript. Appending at the end keeps the
// two close; a box rewritten whole on every line would make the second one
// over a hundred times slower. The engine's own share, the rendering of the
// same reply into a sink that only counts, is measured beside them, for an
// ASCII reply and for one whose every line holds a letter beyond ASCII.
//
// Usage: tarnby_bench_output_box [rounds]   (default 5; Qt's offscreen platform)
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "res/resource.h"
#include "ui/LookupSession.h"
#include "ui/TarnbyDlg.h"
#include "whois/RenderReply.h"

namespace {

constexpr std::size_t kReplyBytes = 65534;  // the most a reply buffer holds
constexpr std::size_t kTranscriptBytes = 2 * 1024 * 1024;

// About 1600 lines of registry-like text, CR LF ended, exactly kReplyBytes.
// `accented`: each line names a place with a letter beyond ASCII, in UTF-8.
std::string MakeReply(bool accented = false) {
    static const char* const kFields[] = {"Domain Name",  "Registry Domain ID", "Registrar",
                                          "Updated Date", "Name Server",        "Domain Status"};
    std::string reply;
    for (int line = 0; reply.size() < kReplyBytes; ++line) {
        char text[96];
        std::snprintf(text, sizeof(text), "   %s: VALUE-%06d.EXAMPLE%s\r\n", kFields[line % 6],
                      line, accented ? " Reykjav\xc3\xadk" : "");
        reply += text;
    }
    reply.resize(kReplyBytes);
    return reply;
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

// Seconds to render the reply into a fresh shown window whose box starts with
// `before`, until the window has painted it. False in ok when a line is lost.
double RenderSeconds(const std::string& reply, const std::wstring& before, bool& ok) {
    CTarnbyDlg dlg;
    dlg.Create();
    if (!before.empty()) dlg.AppendText(IDC_EDIT_RESULT, before);
    QApplication::processEvents();
    // Generation 0 is the window's latest lookup until it starts one itself.
    LookupSession session(dlg, 0);
    QElapsedTimer clock;
    clock.start();
    RenderReply(reply.c_str(), session);
    QApplication::processEvents();
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const std::size_t lines =
        static_cast<std::size_t>(std::count(reply.begin(), reply.end(), '\n')) + 1;
    // Each reply line keeps its CR and gains "\r\n": one more character per
    // line, plus the CR LF of the last, unended line.
    ok = ok &&
         dlg.GetDlgItemText(IDC_EDIT_RESULT).size() == before.size() + reply.size() + lines + 1;
    dlg.DestroyWindow();
    return seconds;
}

// Takes every line and keeps only their count and length, so that what is
// timed is the engine's splitting and conversion of the reply.
class CountingSink : public LookupSink {
  public:
    bool Append(std::string_view narrowLine) override {
        ++lines;
        characters += narrowLine.size();
        return true;
    }
    bool SetIdle() override { return true; }
    bool ShowFinished() override { return true; }
    bool IsCanceled() const override { return false; }

    std::size_t lines = 0;
    std::size_t characters = 0;
};

// Seconds for the engine alone to render the reply. False in ok when the
// sink did not get one line per line feed plus the last.
double EngineSeconds(const std::string& reply, bool& ok) {
    CountingSink sink;
    QElapsedTimer clock;
    clock.start();
    RenderReply(reply.c_str(), sink);
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    ok = ok &&
         sink.lines == static_cast<std::size_t>(std::count(reply.begin(), reply.end(), '\n') + 1);
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    const std::string reply = MakeReply();
    const std::string accented = MakeReply(true);
    const std::wstring transcript = MakeTranscript();
    const long lines = static_cast<long>(std::count(reply.begin(), reply.end(), '\n')) + 1;

    bool ok = true;
    std::vector<double> empty;
    std::vector<double> full;
    std::vector<double> engine;
    std::vector<double> engineAccented;
    RenderSeconds(reply, L"", ok);  // warm-up: fonts, layout caches
    EngineSeconds(accented, ok);    // and the code pages' converters
    for (int round = 0; round < rounds; ++round) {
        // Taking turns keeps drift in the machine's load off the ratio.
        empty.push_back(RenderSeconds(reply, L"", ok));
        full.push_back(RenderSeconds(reply, transcript, ok));
        engine.push_back(EngineSeconds(reply, ok));
        engineAccented.push_back(EngineSeconds(accented, ok));
    }
    const double emptyMedian = Median(empty);
    const double fullMedian = Median(full);
    const double engineMedian = Median(engine);
    const double engineAccentedMedian = Median(engineAccented);

    std::printf("reply: %zu bytes, %ld lines; transcript before: %zu characters; %d rounds\n\n",
                reply.size(), lines, transcript.size(), rounds);
    std::printf("| box before the reply | median ms |\n|---|---|\n");
    std::printf("| empty | %.2f |\n", emptyMedian * 1000);
    std::printf("| holding 2 MB | %.2f |\n", fullMedian * 1000);
    std::printf("| engine alone, no window | %.3f |\n", engineMedian * 1000);
    std::printf("| engine alone, a letter beyond ASCII on every line | %.3f |\n",
                engineAccentedMedian * 1000);
    std::printf("\nratio 2 MB / empty: %.3f (goal < 1.5)\n", fullMedian / emptyMedian);
    // The engine's share is small; printed as parts per thousand of the box.
    std::printf("ratio engine alone / empty box: %.4f (%.2f per mille)\n",
                engineMedian / emptyMedian, 1000 * engineMedian / emptyMedian);
    std::printf("ratio engine alone, beyond ASCII / empty box: %.4f (%.2f per mille)\n",
                engineAccentedMedian / emptyMedian, 1000 * engineAccentedMedian / emptyMedian);
    if (!ok) std::printf("ERROR: the box or the engine lost or gained lines\n");
    return ok ? 0 : 1;
}
