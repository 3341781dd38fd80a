// The system's rename for the shared CacheFolder.cpp.
#pragma once

#include <windows.h>

#include <filesystem>

// Renames from over to, replacing it: MoveFileExW with
// MOVEFILE_REPLACE_EXISTING, which XP has, replaces in one step within a
// volume (both files are in one folder).
inline bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}
