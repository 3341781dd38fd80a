// The user's cache folder, where the program keeps files it may lose at any
// time without harm (IANA's bootstrap registries), and reading one of them
// back. They are written with ReplaceFileContents (ReplaceFile.h).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

// Linux: $XDG_CACHE_HOME/tarnby when that is an absolute path, else
// ~/.cache/tarnby. Windows: "Tarnby" in the folder SHGetFolderPathW names for
// CSIDL_LOCAL_APPDATA (on XP "Local Settings\Application Data"). nullopt
// when the system names no such folder. The folder need not exist yet.
std::optional<std::filesystem::path> UserCacheFolder();

// The file's bytes, or nullopt when it cannot be read or holds more than
// maxBytes.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);
