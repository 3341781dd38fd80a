// The user's cache folder, where the program keeps files it may lose at any
// time without harm (IANA's bootstrap registries), and the two file
// operations those files need: read one whole, replace one whole.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Linux: $XDG_CACHE_HOME/tarnby when that is an absolute path, else
// ~/.cache/tarnby. Windows: "Tarnby" in the folder SHGetFolderPathW names for
// CSIDL_LOCAL_APPDATA (on XP "Local Settings\Application Data"). nullopt
// when the system names no such folder. The folder need not exist yet.
std::optional<std::filesystem::path> UserCacheFolder();

// The file's bytes, or nullopt when it cannot be read or holds more than
// maxBytes.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

// Makes path hold bytes, in one step for every reader: the bytes go to a
// file of their own beside it, which is then renamed over it, so two
// programs writing at once leave one whole file or the other, never a mix.
// Makes the folder when it is missing. False when the file could not be
// replaced (the old one, if any, is then left as it was).
bool ReplaceWholeFile(const std::filesystem::path& path, std::string_view bytes);
