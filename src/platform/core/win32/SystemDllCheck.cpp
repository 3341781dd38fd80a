#include "SystemDllCheck.h"

#include "winhttp_functions.h"

MissingFromSystemDll FindMissingFromSystemDll(const wchar_t* dll, const char* const* functions,
                                              std::size_t count, ExportLookup lookup) {
    MissingFromSystemDll missing;
    wchar_t path[MAX_PATH];
    const UINT folder = GetSystemDirectoryW(path, MAX_PATH);
    const std::wstring full =
        folder == 0 || folder >= MAX_PATH ? std::wstring() : std::wstring(path) + L"\\" + dll;
    // By its full path, as the delay-load helper's hook loads it: the copy
    // checked is the one that will run.
    const HMODULE module =
        full.empty() ? nullptr
                     : LoadLibraryExW(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == nullptr) {
        missing.dllMissing = true;
        return missing;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (lookup(module, functions[i]) == nullptr) {
            missing.function = functions[i];
            break;
        }
    }
    // The delay-load helper loads it again when it is first called; kept
    // loaded meanwhile, it is the same module.
    return missing;
}

MissingFromSystemDll FindMissingFromWinHttp(ExportLookup lookup) {
    return FindMissingFromSystemDll(L"winhttp.dll", k_winhttp_functions,
                                    sizeof k_winhttp_functions / sizeof *k_winhttp_functions,
                                    lookup);
}

const MissingFromSystemDll& WinHttpMissing() {
    // A function-local static: its first caller checks, any other waits.
    static const MissingFromSystemDll missing = FindMissingFromWinHttp();
    return missing;
}
