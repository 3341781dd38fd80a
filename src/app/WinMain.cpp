// Tarnby's entry on Windows: the framework's entry runs theApp and ends the
// process. The command line carries nothing the program reads.
#include <windows.h>

#include "app/TarnbyApp.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/) {
    int argc = 0;
    char* argv[] = {nullptr};
    RunApplication(argc, argv);
}
