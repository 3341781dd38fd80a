// Whether a Windows test program runs under Wine, whose WinHTTP differs from
// Windows' in ways a test must name (ntdll exports wine_get_version there).
#pragma once

#include <windows.h>

inline bool UnderWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
