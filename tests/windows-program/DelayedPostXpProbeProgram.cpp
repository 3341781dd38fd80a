// Delay-loads a function of Windows 8's WinHTTP, so the import check has a
// program it must refuse: XP's loader does not see it, but the first call
// would fail there, and the check holds delay-loaded imports to the same
// list. Declared here, as XP's headers lack it, and without dllimport, so
// that the call goes to the delay stub and the slot is sound (the check then
// fails on the function alone).
#include <windows.h>

extern "C" DWORD WINAPI WinHttpCreateProxyResolver(void* session, void** resolver);

int main(int argc, char** /*argv*/) {
    void* resolver = nullptr;
    // Never called: the program is only read, and argc is never 99.
    if (argc == 99) {
        return static_cast<int>(WinHttpCreateProxyResolver(nullptr, &resolver));
    }
    return 0;
}
