// The program's entry on Windows: the common controls, the application
// object, and the end of the process; and the application's own message box.
#include "platform/dialog/AppBase.h"

#include <cstdio>

#include "platform/dialog/MessageBoxSeam.h"
#include "platform/win32/DialogImpl.h"

// After the system's headers, which it needs.
// clang-format off
#include <commctrl.h>
// clang-format on

bool CWinAppBase::MessageBox(std::wstring_view text) const {
    const std::wstring message(text);
    const std::wstring caption = ProgramName();
    if (const MessageBoxSeam::Handler answer = MessageBoxSeam::Current()) {
        answer(message, caption);
        return true;
    }
    return MessageBoxW(nullptr, message.c_str(), caption.c_str(), MB_OK) != 0;
}

void RunApplication(int& /*argc*/, char** /*argv*/) {
    // The window classes of the controls the dialog template names.
    INITCOMMONCONTROLSEX classes{sizeof(classes), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);

    int status = 0;
    if (CWinAppBase* app = CWinAppBase::Current()) {
        app->m_appName = ProgramName();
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
