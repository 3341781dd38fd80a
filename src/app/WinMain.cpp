// Tarnby's entry on Windows: the framework's entry runs theApp and ends the
// process. The command line carries nothing the program reads. Before
// anything else, DLLs loaded by name come from the system folder only, and
// Winsock, which every lookup needs, is known to have what the program calls.
#include <windows.h>

#include "app/SystemDllsOnly.h"
#include "app/TarnbyApp.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/) {
    LoadDllsFromSystemFolderOnly();
    if (!WinsockIsComplete()) {
        return 1;
    }
    int argc = 0;
    char* argv[] = {nullptr};
    RunApplication(argc, argv);
}
