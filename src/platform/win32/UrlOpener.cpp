// The shell's opener for web addresses.
#include "platform/dialog/UrlOpener.h"

#include "platform/win32/Win32.h"

bool OpenUrl(std::wstring_view address) {
    if (const UrlOpenerSeam::Handler capture = UrlOpenerSeam::Current()) {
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
