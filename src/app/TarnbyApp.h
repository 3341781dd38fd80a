// The application object: prepares the process and runs the main window.
#pragma once

#include "platform/dialog/AppBase.h"

class CTarnbyApp : public CWinAppBase {
  public:
    CTarnbyApp();
    bool InitInstance() override;
};

extern CTarnbyApp theApp;
