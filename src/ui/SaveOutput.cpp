// The Save button: the output box's text into a file the user names.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "platform/core/CodePage.h"
#include "platform/core/LocalTime.h"
#include "platform/core/ReplaceFile.h"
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

}  // namespace

void CTarnbyDlg::OnBnClickedSave() {
    SaveFileOptions options;
    options.fileName = DefaultLogFileName(GetLocalTime());
    options.filterName = L"Tarnby Log Files (*.log)";
    options.filterPattern = L"*.log";
    options.defaultExtension = L"txt";
    options.initialFolder = CurrentFolder();
    // The answers as received, for a ticket, once the box holds any.
    if (!m_rdapAnswers.empty()) {
        options.moreFileTypes.push_back({L"RDAP replies (*.json)", L"*.json", L"json"});
    }
    const std::optional<SaveFileChoice> choice = AskSaveFile(*this, options);
    if (!choice) return;
    const std::wstring& path = choice->path;
    const bool asRdapReplies = choice->fileType == 1 && !options.moreFileTypes.empty();

    // Read now, after the prompt: lines a lookup added meanwhile belong in
    // the file. A character the code page lacks becomes '?' rather than
    // ending the file early.
    FlushOutput();
    const std::string bytes = asRdapReplies ? RdapAnswersJson(m_rdapAnswers)
                                            : WideToNarrow(GetDlgItemText(IDC_EDIT_RESULT));
    // Written beside the old file and renamed over it: a full disk or a
    // failed write leaves the old file whole.
    if (const std::error_code error = ReplaceFileContents(FileSystemPath(path), bytes)) {
        MessageBox(L"Could not save the output to \"" + path + L"\":\n" +
                   NarrowToWide(error.message()));
    }
}
