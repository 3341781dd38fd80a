// The Save button: the output box's text into a file the user names.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "platform/core/CodePage.h"
#include "platform/core/LocalTime.h"
#include "platform/dialog/SaveFileDialog.h"
#include "res/resource.h"
#include "ui/TarnbyDlg.h"

namespace {

std::wstring DefaultLogFileName(const LocalTime& time) {
    char name[96];
    // "Pellmar" is the name saved logs have always had; kept on purpose.
    std::snprintf(name, sizeof(name), "Pellmar %04d-%02d-%02d (%02d-%02d-%02d).log", time.year,
                  time.month, time.day, time.hour, time.minute, time.second);
    return NarrowToWide(name);
}

// A folder name as the file system gives it: wide already on some systems,
// narrow text of the locale's code page on others.
template <class NativeName>
std::wstring WideFolderName(const NativeName& name) {
    if constexpr (std::is_same_v<NativeName, std::wstring>) {
        return name;
    } else {
        return NarrowToWide(name);
    }
}

std::wstring CurrentFolder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? std::wstring() : WideFolderName(folder.native());
}

std::string ErrorText(int error) {
    return std::generic_category().message(error);
}

// Replaces the file's contents with bytes, exactly. The reason, when the file
// could not be created or written in full.
std::optional<std::string> WriteWholeFile(std::wstring_view path, const std::string& bytes) {
    std::FILE* file = OpenFileForWriting(path);
    if (!file) return ErrorText(errno);
    int error = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) error = errno;
    // Closing flushes what the library still holds: a full disk shows here.
    if (std::fclose(file) != 0 && error == 0) error = errno;
    if (error != 0) return ErrorText(error);
    return std::nullopt;
}

}  // namespace

void CTarnbyDlg::OnBnClickedSave() {
    SaveFileOptions options;
    options.fileName = DefaultLogFileName(GetLocalTime());
    options.filterName = L"Tarnby Log Files (*.log)";
    options.filterPattern = L"*.log";
    options.defaultExtension = L"txt";
    options.initialFolder = CurrentFolder();
    const std::optional<std::wstring> path = AskSaveFileName(*this, options);
    if (!path) return;

    // Read now, after the prompt: lines a lookup added meanwhile belong in
    // the file. A character the code page lacks becomes '?' rather than
    // ending the file early.
    FlushOutput();
    const std::string bytes = WideToNarrow(GetDlgItemText(IDC_EDIT_RESULT));
    if (const std::optional<std::string> reason = WriteWholeFile(*path, bytes)) {
        MessageBox(L"Could not save the output to \"" + *path + L"\":\n" + NarrowToWide(*reason));
    }
}
