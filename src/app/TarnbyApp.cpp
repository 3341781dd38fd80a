#include "app/TarnbyApp.h"

#include "ui/TarnbyDlg.h"

// The one application object. Constructed with no name of its own: the
// framework names the application after the executable.
CTarnbyApp theApp;

CTarnbyApp::CTarnbyApp() = default;

bool CTarnbyApp::InitInstance() {
    // What a desktop framework prepares before its dialog has no counterpart
    // here: the toolkit registers its own control classes, sockets need no
    // start-up on this platform (so there is no start-up failure to report),
    // and with no shell list or tree control in the window and no setting
    // kept anywhere, nothing stands in for a shell manager or a registry key.
    CWinAppBase::InitInstance();

    CTarnbyDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // The dialog object goes at the end of this scope; nothing may reach it
    // through the application afterwards.
    m_pMainWnd = nullptr;
    // No loop of the application's own: the program ends with its window.
    return false;
}
