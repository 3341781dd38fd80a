// The application object and the program's entry, standing in for the
// framework entry of a desktop application: it prepares the toolkit, names
// the application after its executable and calls InitInstance.
#pragma once

#include <string>
#include <string_view>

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

    // A box with an OK button and no window to own it, for what the
    // application must say before its main window exists; captioned with
    // the program's name, as the window's own boxes are. Goes to the
    // message box seam when a test has set it. True once the user closed it.
    bool MessageBox(std::wstring_view text) const;

    // The dialog that is the main window while it runs, or null.
    CDialogBase* m_pMainWnd = nullptr;

    static CWinAppBase* Current();

  private:
    friend void RunApplication(int& argc, char** argv);
    std::wstring m_appName;
};
