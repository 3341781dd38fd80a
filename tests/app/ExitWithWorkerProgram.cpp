// A program on the dialog framework whose window closes while a worker thread
// is still at work on it: the worker waits on the window in a loop of control
// calls, is released with a failure when the window goes, and then blocks
// for good (if it gets that far before the process ends). The process must
// still end at once with status 0, with what the worker printed before
// flushed, and without running static destructors: the worker's std::thread
// below is still joinable, and destroying it would abort the process.
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/dialog/AppBase.h"
#include "platform/dialog/DialogBase.h"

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
std::atomic<int> g_calls{0};

[[noreturn]] void BlockForever() {
    std::mutex mutex;
    std::condition_variable never;
    std::unique_lock lock(mutex);
    for (;;) never.wait(lock);
}

class ExitApp : public CWinAppBase {
  public:
    bool InitInstance() override {
        CDialogBase dlg(kTemplate);
        // Started once the window runs, as a lookup is.
        QTimer::singleShot(0, [&dlg] {
            g_worker = std::thread([&dlg] {
                // Buffered output written well before the window closes must
                // not be lost when the process ends.
                std::printf("worker at work\n");
                while (dlg.SetDlgItemText(kText, L"busy")) ++g_calls;
                BlockForever();
            });
        });
        // Close the window the way the window manager asks, once the worker
        // is in full swing.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (g_calls > 100) {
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
