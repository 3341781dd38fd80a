// The Windows program's first steps: DLLs loaded by name come from the
// system folder alone, and the delay-loaded DLL that start-up needs is there
// with every function the program calls.
#pragma once

#include "platform/core/win32/SystemDllCheck.h"

// Takes the current folder out of the DLL search, and where the system can
// (Windows 8, and 7 or Vista with the update that adds
// SetDefaultDllDirectories), limits every search by name to the system
// folder, the program's own folder included. Called before anything loads a
// DLL; the ones the program imports at start-up are Windows' known DLLs, and
// the rest are delay-loaded by full path (cmake/system-dlls).
void LoadDllsFromSystemFolderOnly();

// Whether Winsock in the system folder has every function the program calls
// (the table made from cmake/system-dlls/ws2_32.def). If not, a message box
// names the DLL and the function, and the caller ends: every lookup needs
// Winsock, and its delay-loaded first call would otherwise fail at random.
bool WinsockIsComplete();
