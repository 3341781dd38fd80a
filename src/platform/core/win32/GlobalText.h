// Text that WinHTTP hands over in memory of the global heap, which the
// receiver must free: copied out and freed in one step, so that no path
// forgets the free.
#pragma once

#include <windows.h>

#include <string>

inline std::wstring TakeGlobalString(LPWSTR text) {
    if (text == nullptr) {
        return {};
    }
    std::wstring copy(text);
    GlobalFree(text);
    return copy;
}
