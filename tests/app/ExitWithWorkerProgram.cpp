// A program on the dialog framework whose window closes while worker threads
// are still at work: one waits on the window in a loop of control calls, is
// released with a failure when the window goes, and then blocks for good (if
// it gets that far before the process ends); another is inside an RDAP
// request (libcurl, waiting for a TLS server that never answers). The
// process must still end at once with status 0, with what the worker printed
// before flushed, and without running static destructors: the workers'
// std::threads below are still joinable, and destroying them would abort the
// process.
//
// The window's worker reaches the dialog only through its WindowLink, as a
// lookup does: the dialog object is destroyed when InitInstance returns,
// while the worker may still be between two calls, and a call on the object
// itself (dlg.SetDlgItemText) would then read its freed state. That race once
// ended this program with SIGSEGV, about once in 1,300 runs under load.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/HttpsGet.h"
#include "platform/dialog/AppBase.h"
#include "platform/dialog/DialogBase.h"
#include "platform/dialog/WindowLink.h"

namespace {

constexpr int kText = 100;
constexpr DialogItemTemplate kItems[] = {
    {kText,
     ControlClass::Edit,
     nullptr,
     {5, 5, 100, 12},
     DialogStyle::Border | DialogStyle::TabStop},
};
constexpr DialogTemplate kTemplate{
    1,      L"Exit test",    L"MS Shell Dlg",
    8,      {0, 0, 110, 22}, DialogStyle::Caption | DialogStyle::ShellFont,
    kItems,
};

std::thread g_worker;
std::thread g_rdapWorker;
std::atomic<int> g_calls{0};
std::atomic<bool> g_requesting{false};

[[noreturn]] void BlockForever() {
    std::mutex mutex;
    std::condition_variable never;
    std::unique_lock lock(mutex);
    for (;;) never.wait(lock);
}

// A loopback port that accepts connections and never says a word: a TLS
// client waits there for the server's greeting until its time limit. 0 when
// none could be made.
int SilentPort() {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    if (listener < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener, 8) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return 0;
    }
    return ntohs(address.sin_port);
}

class ExitApp : public CWinAppBase {
  public:
    bool InitInstance() override {
        CDialogBase dlg(kTemplate);
        const int silentPort = SilentPort();
        // Started once the window runs, as a lookup is.
        QTimer::singleShot(0, [&dlg, silentPort] {
            const WindowLink link = dlg.GetWindowLink();
            CDialogBase* const window = &dlg;
            g_worker = std::thread([link, window] {
                // Buffered output written well before the window closes must
                // not be lost when the process ends.
                std::printf("worker at work\n");
                // The dialog is reached only inside a step, on the window's
                // thread, where the link vouches that it still exists.
                while (link.Run([window] { window->SetDlgItemText(kText, L"busy"); })) ++g_calls;
                BlockForever();
            });
            g_rdapWorker = std::thread([silentPort] {
                HttpsSeams seams;
                seams.connectTo = {"rdap.exit.example:443:127.0.0.1:" + std::to_string(silentPort)};
                g_requesting = true;
                HttpsGet(
                    "https://rdap.exit.example/domain/example.com", [] { return false; }, seams);
                BlockForever();
            });
        });
        // Close the window the way the window manager asks, once both
        // workers are in full swing.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (g_calls > 100 && g_requesting) {
                poll.stop();
                dlg.EndDialog(IDCANCEL);
            }
        });
        poll.start(1);
        dlg.DoModal();
        return false;
    }
};

ExitApp theApp;

}  // namespace

int main(int argc, char** argv) {
    RunApplication(argc, argv);
}
