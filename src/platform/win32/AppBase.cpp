// The program's entry on Windows: the common controls, Windows Sockets for
// the process, the application object, and the end of the process.
#include "platform/dialog/AppBase.h"

#include <cstdio>

#include "platform/win32/DialogImpl.h"
#include "res/resource.h"

// After the system's headers, which these need.
// clang-format off
#include <commctrl.h>
#include <winsock2.h>
// clang-format on

namespace {

std::wstring LoadResourceString(int id) {
    const wchar_t* text = nullptr;
    // A length of 0 asks for a read-only pointer into the resource itself.
    const int length =
        LoadStringW(ProgramModule(), static_cast<UINT>(id), reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 && text ? std::wstring(text, static_cast<std::size_t>(length)) : L"";
}

}  // namespace

void RunApplication(int& /*argc*/, char** /*argv*/) {
    // The window classes of the controls the dialog template names.
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);

    int status = 0;
    CWinAppBase* app = CWinAppBase::Current();
    if (app) app->m_appName = ProgramName();

    // Windows Sockets for the process, in the oldest version the program
    // needs; each lookup starts its own use on top of it.
    WSADATA sockets;
    if (WSAStartup(MAKEWORD(1, 1), &sockets) != 0) {
        const std::wstring text = LoadResourceString(IDS_SOCKETS_INIT_FAILED);
        MessageBoxW(nullptr, text.c_str(), app ? app->AppName().c_str() : L"", MB_OK);
        status = 1;
    } else if (app) {
        app->InitInstance();
        status = app->ExitInstance();
    }

    // The process ends here, without static destructors: a lookup thread may
    // still be running, or waiting on the window that has just gone, and
    // would otherwise find the objects it uses destroyed under it. Whatever
    // it has not written is lost, as the user asked by closing the window.
    std::fflush(stdout);
    std::fflush(stderr);
    ExitProcess(static_cast<UINT>(status));
}
