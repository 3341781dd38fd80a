// Loads WinHTTP as the programs of the build do, from a folder that also
// holds a winhttp.dll of the test's (PlantedWinHttp.cpp, which ends the
// process with 86 when loaded). Linked like the program: its WinHttp* calls
// go through the delay-load helper and cmake/system-dlls' hook, without the
// program's start-up step, as on XP, where that step cannot limit the search.
//   planted_dll_probe.exe by-name    LoadLibrary by name alone: the planted
//                                    DLL must be loaded (the test's control)
//   planted_dll_probe.exe delay-load a WinHTTP session through the delay-load
//                                    helper: the system's DLL must be loaded
#include <windows.h>
#include <winhttp.h>

#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

// Which winhttp.dll the process holds, 0 when it is the system folder's.
int ReportLoadedWinHttp() {
    HMODULE loaded = GetModuleHandleW(L"winhttp.dll");
    wchar_t path[MAX_PATH] = L"";
    wchar_t system[MAX_PATH] = L"";
    if (!loaded || !GetModuleFileNameW(loaded, path, MAX_PATH) ||
        !GetSystemDirectoryW(system, MAX_PATH)) {
        std::printf("no winhttp.dll is loaded\n");
        return 1;
    }
    std::printf("winhttp.dll loaded from %ls\n", path);
    const size_t folder = std::wcslen(system);
    const bool fromSystem = _wcsnicmp(path, system, folder) == 0 && path[folder] == L'\\' &&
                            !std::wcschr(path + folder + 1, L'\\');
    return fromSystem ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: planted_dll_probe by-name|delay-load\n");
        return 2;
    }
    if (std::strcmp(argv[1], "by-name") == 0) {
        LoadLibraryW(L"winhttp.dll");
        return ReportLoadedWinHttp();
    }
    HINTERNET session = WinHttpOpen(L"Tarnby test", WINHTTP_ACCESS_TYPE_NO_PROXY,
                                    WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    if (!session) {
        std::printf("WinHttpOpen failed: %lu\n", GetLastError());
        return 1;
    }
    WinHttpCloseHandle(session);
    return ReportLoadedWinHttp();
}
