#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

#include "platform/core/CacheFolder.h"

std::optional<std::filesystem::path> UserCacheFolder() {
    // SHGetFolderPathW, not SHGetKnownFolderPath: XP has only the first.
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(
            SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder)) ||
        folder[0] == L'\0') {
        return std::nullopt;
    }
    return std::filesystem::path(folder) / L"Tarnby";
}
