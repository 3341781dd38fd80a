#include "app/SystemDllsOnly.h"

#include <windows.h>

#include "ws2_32_functions.h"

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

bool WinsockIsComplete() {
    const MissingFromSystemDll missing = FindMissingFromSystemDll(
        L"ws2_32.dll", k_ws2_32_functions, sizeof k_ws2_32_functions / sizeof *k_ws2_32_functions);
    if (!missing.dllMissing && missing.function.empty()) {
        return true;
    }
    std::wstring text = L"Tarnby cannot start: ";
    if (missing.dllMissing) {
        text += L"ws2_32.dll (Windows Sockets) is not in the system folder.";
    } else {
        // Export names are ASCII.
        text += L"ws2_32.dll (Windows Sockets) in the system folder lacks the function ";
        text += std::wstring(missing.function.begin(), missing.function.end());
        text += L".";
    }
    MessageBoxW(nullptr, text.c_str(), L"Tarnby", MB_OK | MB_ICONERROR);
    return false;
}
