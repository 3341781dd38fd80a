#include "platform/core/Thread.h"

#include <process.h>
#include <windows.h>

#include <atomic>
#include <memory>

namespace {

std::atomic<bool> g_failForTesting{false};

struct ThreadStart {
    ThreadProc proc;
    void* param;
};

unsigned __stdcall RunThread(void* raw) {
    const std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(raw));
    return start->proc(start->param);
}

}  // namespace

bool BeginThread(ThreadProc proc, void* param) {
    if (g_failForTesting.load()) {
        return false;
    }
    auto start = std::make_unique<ThreadStart>(ThreadStart{proc, param});
    // _beginthreadex rather than CreateThread: the thread uses the C library.
    const std::uintptr_t thread = _beginthreadex(nullptr, 0, &RunThread, start.get(), 0, nullptr);
    if (thread == 0) {
        return false;
    }
    start.release();  // the new thread owns it now
    // Nobody joins the thread; its handle is not needed to let it run.
    CloseHandle(reinterpret_cast<HANDLE>(thread));
    return true;
}

void SetBeginThreadFailsForTesting(bool fails) {
    g_failForTesting.store(fails);
}
