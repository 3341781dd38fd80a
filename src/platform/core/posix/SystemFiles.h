// The system's rename for the shared CacheFolder.cpp.
#pragma once

#include <cstdio>
#include <filesystem>

// Renames from over to, replacing it in one step: rename(2) does that.
inline bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}
