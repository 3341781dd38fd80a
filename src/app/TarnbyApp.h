// The application object: prepares the process and runs the main window.
#pragma once

#include "platform/dialog/AppBase.h"

class CTarnbyApp : public CWinAppBase {
  public:
    CTarnbyApp();
    bool InitInstance() override;
    int ExitInstance() override;

  private:
    int m_exitStatus = 0;
};

extern CTarnbyApp theApp;
