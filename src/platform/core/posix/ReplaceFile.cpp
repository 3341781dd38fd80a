#include "platform/core/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <optional>
#include <string>

namespace {

std::error_code LastError() {
    return std::error_code(errno, std::generic_category());
}

std::filesystem::path FolderOf(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Closes the descriptor on every way out.
class Descriptor {
  public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_fd; }
    // Closes now, where the close's own failure (a deferred write error)
    // must be seen.
    bool Close() {
        const int fd = m_fd;
        m_fd = -1;
        return close(fd) == 0;
    }

  private:
    int m_fd;
};

// The new file's name while it is written: hidden, short whatever the
// target's length, and unique among saves of this and other processes.
std::filesystem::path TemporaryName(const std::filesystem::path& folder) {
    static std::atomic<unsigned> counter{0};
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return folder / (".tarnby-save-" + std::to_string(getpid()) + "-" +
                     std::to_string(counter.fetch_add(1)) + "-" +
                     std::to_string(static_cast<unsigned long long>(now) % 1000000) + ".tmp");
}

std::error_code WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// What the target is now, and what its replacement must keep of it. Nothing
// when there is no target yet.
struct ExistingTarget {
    bool isLink = false;
    struct stat status {};
};

std::error_code Examine(const std::filesystem::path& target, std::optional<ExistingTarget>& out) {
    struct stat status {};
    if (lstat(target.c_str(), &status) != 0) {
        if (errno == ENOENT) return {};  // a new file; a missing folder shows at the create
        return LastError();
    }
    if (S_ISLNK(status.st_mode)) {
        // Whoever made the link chose where it leads: a stranger's link in
        // a shared folder must not make this user's save land elsewhere, nor
        // be silently removed.
        if (status.st_uid != geteuid()) {
            return std::make_error_code(std::errc::operation_not_permitted);
        }
        out = ExistingTarget{true, status};
        return {};
    }
    if (S_ISDIR(status.st_mode)) return std::make_error_code(std::errc::is_a_directory);
    if (!S_ISREG(status.st_mode)) return std::make_error_code(std::errc::operation_not_permitted);
    out = ExistingTarget{false, status};
    return {};
}

// Gives the new file the old one's owner (where allowed) and mode; the owner
// first, since changing it clears the set-id bits.
void KeepPermissions(int fd, const struct stat& old) {
    if (old.st_uid != geteuid() || old.st_gid != getegid()) {
        // Only the superuser may give a file away; another user's save
        // keeps the file as theirs, with the old mode.
        (void)fchown(fd, old.st_uid, old.st_gid);
    }
    (void)fchmod(fd, old.st_mode & 07777);
}

// Makes the rename itself last across a power cut; a folder that cannot be
// flushed does not undo the save.
void FlushFolder(const std::filesystem::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)fsync(fd);
        close(fd);
    }
}

}  // namespace

std::error_code ReplaceFileContents(const std::filesystem::path& target, std::string_view bytes) {
    std::optional<ExistingTarget> existing;
    if (const std::error_code refused = Examine(target, existing)) return refused;

    const std::filesystem::path folder = FolderOf(target);
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = TemporaryName(folder);
        // 0666 less the umask: the mode any new file of this user gets.
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST) return LastError();
    }
    if (fd < 0) return LastError();
    Descriptor file(fd);

    std::error_code error = WriteAll(file.Get(), bytes);
    if (!error && existing && !existing->isLink) KeepPermissions(file.Get(), existing->status);
    // The data on the disk before the name moves: a crash between the two
    // must not leave the target's name on an empty file.
    if (!error && fsync(file.Get()) != 0) error = LastError();
    if (!file.Close() && !error) error = LastError();
    // rename replaces a link itself, never what it points at.
    if (!error && rename(temporary.c_str(), target.c_str()) != 0) error = LastError();
    if (error) {
        unlink(temporary.c_str());
        return error;
    }
    FlushFolder(folder);
    return {};
}
