#include "platform/core/ReplaceFile.h"

#include <windows.h>

#include <string>

namespace {

// The failures a save meets most, in the words the same failure has on
// every system; the rest as the system names them.
std::error_code SaveError(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
            return std::make_error_code(std::errc::no_such_file_or_directory);
        case ERROR_ACCESS_DENIED:
            return std::make_error_code(std::errc::permission_denied);
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return std::make_error_code(std::errc::device_or_resource_busy);
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return std::make_error_code(std::errc::no_space_on_device);
        case ERROR_WRITE_PROTECT:
            return std::make_error_code(std::errc::read_only_file_system);
        case ERROR_FILENAME_EXCED_RANGE:
            return std::make_error_code(std::errc::filename_too_long);
        default:
            return std::error_code(static_cast<int>(code), std::system_category());
    }
}

// What a file's attributes say of it that a new file may take over.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                                  FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

std::error_code LastError() {
    return SaveError(GetLastError());
}

// Closes the handle on every way out.
class FileHandle {
  public:
    explicit FileHandle(HANDLE handle) : m_handle(handle) {}
    ~FileHandle() {
        if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    HANDLE Get() const { return m_handle; }
    bool Close() {
        const HANDLE handle = m_handle;
        m_handle = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != FALSE;
    }

  private:
    HANDLE m_handle;
};

// The new file's name while it is written: short whatever the target's
// length, unique among saves of this and other processes.
std::wstring TemporaryName(const std::filesystem::path& folder, unsigned attempt) {
    static LONG counter = 0;
    const LONG n = InterlockedIncrement(&counter);
    const std::filesystem::path name =
        folder / (L"~tarnby-save-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                  std::to_wstring(n) + L"-" + std::to_wstring(attempt) + L".tmp");
    return name.native();
}

std::error_code WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk =
            bytes.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return LastError();
        bytes.remove_prefix(written);
    }
    return {};
}

// Puts the finished file in the target's place. ReplaceFileW keeps what the
// old file had (attributes, security, creation time); with no old file, or
// where it went away meanwhile, the rename alone does. oldGone tells a
// failure after which the new file is the only copy left.
bool MoveIntoPlace(const std::wstring& temporary, const std::wstring& target, bool targetExists,
                   bool& oldGone) {
    oldGone = false;
    if (targetExists) {
        if (ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                         REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
            return true;
        }
        // Gone before the replace, or removed by it without the new file
        // taking the name: the rename finishes the job.
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
            return false;
        }
        oldGone = error == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
    }
    return MoveFileExW(temporary.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

}  // namespace

std::error_code ReplaceFileContents(const std::filesystem::path& target, std::string_view bytes) {
    const std::wstring& name = target.native();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::make_error_code(std::errc::is_a_directory);
    }

    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = L".";
    std::wstring temporary;
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (unsigned attempt = 0; handle == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
        temporary = TemporaryName(folder, attempt);
        handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
            return LastError();
        }
    }
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    FileHandle file(handle);

    std::error_code error = WriteAll(file.Get(), bytes);
    // On the disk before the name moves: a crash between the two must not
    // leave the target's name on an empty file.
    if (!error && !FlushFileBuffers(file.Get())) error = LastError();
    if (!file.Close() && !error) error = LastError();
    // ReplaceFileW gives the new file the old one's attributes on Windows;
    // not every implementation of it does, and the plain rename never does.
    // Read-only stays the old file's alone: it refuses the replace, as it
    // refused writing into the file.
    if (!error && exists) {
        SetFileAttributesW(temporary.c_str(), attributes & kKeptAttributes);
    }
    bool oldGone = false;
    if (!error && !MoveIntoPlace(temporary, name, exists, oldGone)) error = LastError();
    if (error) {
        // Where the old file is already gone the new one stays, the only
        // copy of the text; its name is in no message, but it is not lost.
        if (!oldGone) DeleteFileW(temporary.c_str());
        return error;
    }
    return {};
}
