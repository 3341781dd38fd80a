// The application object and the program's entry, standing in for the
// framework entry of a desktop application: it prepares the toolkit, names
// the application after its executable and calls InitInstance.
#pragma once

#include <string>

class CDialogBase;

// The program's entry: call it from main. It ends the process itself and
// does not return.
[[noreturn]] void RunApplication(int& argc, char** argv);

class CWinAppBase {
  public:
    // The one application object registers itself; there is one per process.
    CWinAppBase();
    virtual ~CWinAppBase();
    CWinAppBase(const CWinAppBase&) = delete;
    CWinAppBase& operator=(const CWinAppBase&) = delete;

    // Returns false when the application runs no loop of its own after it.
    virtual bool InitInstance();
    // The exit step; its result is the process's exit status.
    virtual int ExitInstance();

    // The executable's file name without folder and extension.
    const std::wstring& AppName() const { return m_appName; }

    // The dialog that is the main window while it runs, or null.
    CDialogBase* m_pMainWnd = nullptr;

    static CWinAppBase* Current();

  private:
    friend void RunApplication(int& argc, char** argv);
    std::wstring m_appName;
};
