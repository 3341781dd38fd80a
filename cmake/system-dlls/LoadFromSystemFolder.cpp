// Where every delay-loaded DLL of a Windows program of ours comes from: the
// system folder, by its full path, and never a folder searched by name. A
// name alone is looked up in the program's folder first on every Windows
// that lacks SetDefaultDllDirectories (XP, Vista, 7 without its update), so
// a winhttp.dll left beside a downloaded tarnby.exe would be loaded and run.
//
// The delay-load helper (mingw-w64's __delayLoadHelper2) asks this hook
// before it loads a DLL; the hook loads it itself. Linked into every program
// as an object (SystemDlls.cmake), so that the helper finds this hook rather
// than the library's empty one.
#include <windows.h>
// After windows.h, whose types it uses.
#include <delayimp.h>

namespace {

// The code the helper raises for a DLL that cannot be loaded
// (VcppException(ERROR_SEVERITY_ERROR, ERROR_MOD_NOT_FOUND), spelt without
// the header's casts).
constexpr DWORD kModuleNotFound = 0xC0000000u | (0x6Du << 16) | ERROR_MOD_NOT_FOUND;

// The DLL of the import, in the system folder. LOAD_WITH_ALTERED_SEARCH_PATH:
// the DLLs it imports in turn are looked for in its folder first, the system
// folder, rather than in the program's.
HMODULE LoadFromSystemFolder(const char* dllName) {
    wchar_t path[MAX_PATH];
    const UINT folder = GetSystemDirectoryW(path, MAX_PATH);
    if (folder == 0 || folder >= MAX_PATH) {
        return nullptr;
    }
    UINT end = folder;
    path[end++] = L'\\';
    // Import names are ASCII.
    for (const char* c = dllName; *c != '\0'; ++c) {
        if (end + 1 >= MAX_PATH || *c == '\\' || *c == '/' || *c == ':') {
            return nullptr;
        }
        path[end++] = static_cast<wchar_t>(static_cast<unsigned char>(*c));
    }
    path[end] = L'\0';
    return LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

FARPROC WINAPI DelayLoadNotify(unsigned notification, PDelayLoadInfo info) {
    if (notification != dliNotePreLoadLibrary) {
        return nullptr;
    }
    HMODULE module = LoadFromSystemFolder(info->szDll);
    if (!module) {
        // A hook that answers nothing makes the helper load the DLL by its
        // name, the search this file is here to prevent. The outcome the
        // helper gives a DLL that is not there instead, without a search.
        info->dwLastError = GetLastError();
        ULONG_PTR argument = reinterpret_cast<ULONG_PTR>(info);
        RaiseException(kModuleNotFound, 0, 1, &argument);
        return nullptr;
    }
    // The helper takes the module back from this pointer type.
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(module));
}

}  // namespace

extern "C" {
PfnDliHook __pfnDliNotifyHook2 = &DelayLoadNotify;
}
