// The file operations of the cache folder; the folder itself, and the
// rename that replaces a file, come from the system's folder
// (SystemFiles.h).
#include "platform/core/CacheFolder.h"

#include <atomic>
#include <fstream>
#include <system_error>

#include "SystemFiles.h"
#include "platform/core/ProcessId.h"

namespace {

// A name no other writer uses: this process, then a count of its own.
std::filesystem::path TemporaryBeside(const std::filesystem::path& path) {
    static std::atomic<unsigned> count{0};
    std::filesystem::path temporary = path;
    temporary += "." + std::to_string(CurrentProcessId()) + "-" + std::to_string(++count) + ".tmp";
    return temporary;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes;
    char chunk[16384];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > maxBytes) {
            return std::nullopt;
        }
    }
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

bool ReplaceWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    const std::filesystem::path temporary = TemporaryBeside(path);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    if (!RenameOver(temporary, path)) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}
