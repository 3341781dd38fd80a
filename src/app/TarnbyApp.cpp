#include "app/TarnbyApp.h"

#include <string>

#include "platform/core/NetworkSession.h"
#include "res/TarnbyStringTable.h"
#include "res/resource.h"
#include "ui/TarnbyDlg.h"

namespace {

std::wstring StringResource(int id) {
    for (const ResourceString& entry : kTarnbyStringTable) {
        if (entry.id == id) return entry.text;
    }
    return {};
}

}  // namespace

// The one application object. Constructed with no name of its own: the
// framework names the application after the executable.
CTarnbyApp theApp;

CTarnbyApp::CTarnbyApp() = default;

bool CTarnbyApp::InitInstance() {
    // What a desktop framework prepares before its dialog and this program
    // does not need: the toolkit registers its own control classes, and with
    // no shell list or tree control in the window and no setting kept
    // anywhere, nothing stands in for a shell manager or a registry key.
    CWinAppBase::InitInstance();

    // The socket library for the whole run; each lookup starts its own use
    // on top of it. Only Windows can fail here, and without sockets the
    // window would have nothing to do.
    NetworkSession sockets;
    if (!sockets.IsStarted()) {
        MessageBox(StringResource(IDS_SOCKETS_INIT_FAILED));
        m_exitStatus = 1;
        return false;
    }

    CTarnbyDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // The dialog object goes at the end of this scope; nothing may reach it
    // through the application afterwards.
    m_pMainWnd = nullptr;
    // No loop of the application's own: the program ends with its window.
    return false;
}

int CTarnbyApp::ExitInstance() {
    return m_exitStatus;
}
