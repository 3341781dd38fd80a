#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/core/CacheFolder.h"

namespace {

// $HOME, else the password database's home of the user.
std::optional<std::filesystem::path> HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::filesystem::path(home);
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/') {
        return std::filesystem::path(found->pw_dir);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> UserCacheFolder() {
    // A relative value is to be ignored, as the XDG base directories say.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "tarnby";
    }
    const std::optional<std::filesystem::path> home = HomeFolder();
    if (!home) {
        return std::nullopt;
    }
    return *home / ".cache" / "tarnby";
}
