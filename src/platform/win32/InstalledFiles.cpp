#include "platform/dialog/InstalledFiles.h"

#include <vector>

#include "platform/win32/Win32.h"

namespace {

std::wstring& ProgramFolderOverride() {
    static std::wstring folder;
    return folder;
}

// The folder of the running program, from its module's path; the buffer
// grows for paths past MAX_PATH.
std::wstring ProgramFolder() {
    if (!ProgramFolderOverride().empty()) return ProgramFolderOverride();
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            std::wstring file(path.data(), length);
            return file.substr(0, file.find_last_of(L"\\/"));
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace

std::wstring InstalledFileAddress(std::wstring_view name) {
    const std::wstring folder = ProgramFolder();
    if (folder.empty()) return {};
    const std::wstring file = folder + L"\\" + std::wstring(name);
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {};
    return file;
}

void SetProgramFolderForTesting(std::wstring folder) {
    ProgramFolderOverride() = std::move(folder);
}
