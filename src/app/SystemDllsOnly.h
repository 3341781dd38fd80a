// The Windows program's first step: DLLs loaded by name come from the system
// folder alone.
#pragma once

// Takes the current folder out of the DLL search, and where the system can
// (Windows 8, and 7 or Vista with the update that adds
// SetDefaultDllDirectories), limits every search by name to the system
// folder, the program's own folder included. Called before anything loads a
// DLL; the ones the program imports at start-up are Windows' known DLLs, and
// the rest are delay-loaded by full path (cmake/system-dlls).
void LoadDllsFromSystemFolderOnly();
