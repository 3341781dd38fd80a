// The shell's opener for web addresses, and the seam that lets tests see the
// address.
#include "platform/dialog/UrlOpener.h"

#include <mutex>

#include "platform/win32/Win32.h"

namespace {

std::mutex g_seamMutex;
UrlOpenerSeam::Handler g_capture;

UrlOpenerSeam::Handler CurrentCapture() {
    std::lock_guard lock(g_seamMutex);
    return g_capture;
}

}  // namespace

void UrlOpenerSeam::SetCapture(Handler handler) {
    std::lock_guard lock(g_seamMutex);
    g_capture = std::move(handler);
}

void UrlOpenerSeam::Clear() {
    SetCapture(Handler());
}

bool OpenUrl(std::wstring_view address) {
    if (const UrlOpenerSeam::Handler capture = CurrentCapture()) {
        capture(std::wstring(address));
        return true;
    }
    const std::wstring target(address);
    // The shell starts the user's browser for the address as one argument;
    // no command line is ever built from it. Values above 32 mean success.
    const HINSTANCE result =
        ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}
