// A winhttp.dll of the test's own, put beside a program as an attacker would
// leave one in a Downloads folder. Loaded, it leaves a mark file beside
// itself and ends the process at once with exit code 86, so that a program
// that loads it can neither miss it nor go on.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID /*reserved*/) {
    if (reason != DLL_PROCESS_ATTACH) {
        return TRUE;
    }
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    while (length > 0 && path[length - 1] != L'\\') {
        --length;
    }
    const wchar_t mark[] = L"planted-dll-loaded";
    if (length + sizeof mark / sizeof mark[0] <= MAX_PATH) {
        for (wchar_t c : mark) {
            path[length++] = c;
        }
        HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
        }
    }
    TerminateProcess(GetCurrentProcess(), 86);
    return FALSE;
}
