#include "app/SystemDllsOnly.h"

#include <windows.h>

namespace {

// Windows' value of LOAD_LIBRARY_SEARCH_SYSTEM32, which XP's headers lack.
constexpr DWORD kSearchSystemFolder = 0x00000800;

using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

// Looked up at run time: XP has no such export, and its loader refuses a
// program that imports one.
SetDefaultDllDirectoriesFunction FindSetDefaultDllDirectories() {
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    FARPROC found = kernel ? GetProcAddress(kernel, "SetDefaultDllDirectories") : nullptr;
    // GetProcAddress returns every export as one function type.
    return reinterpret_cast<SetDefaultDllDirectoriesFunction>(reinterpret_cast<void*>(found));
}

}  // namespace

void LoadDllsFromSystemFolderOnly() {
    // XP SP1 and later: an empty string removes the current folder, which a
    // file opened from a share or a Downloads folder makes the attacker's.
    SetDllDirectoryW(L"");
    if (SetDefaultDllDirectoriesFunction limitSearch = FindSetDefaultDllDirectories()) {
        limitSearch(kSearchSystemFolder);
    }
}
