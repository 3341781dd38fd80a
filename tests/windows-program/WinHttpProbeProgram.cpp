// Calls WinHTTP through the system's own import library, which names
// winhttp.dll among the DLLs loaded at start-up, so the import check has a
// program it must refuse: such a program loads a winhttp.dll found beside it.
#include <windows.h>
#include <winhttp.h>

int main() {
    HINTERNET session = WinHttpOpen(L"probe", WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                    WINHTTP_NO_PROXY_BYPASS, 0);
    if (session) {
        WinHttpCloseHandle(session);
    }
    return 0;
}
