// The system's common save prompt.
#include "platform/dialog/SaveFileDialog.h"

#include <cstdio>
#include <vector>

#include "platform/win32/DialogImpl.h"

namespace {

bool IsAbsolute(const std::wstring& path) {
    return (path.size() >= 2 && path[1] == L':') ||
           (!path.empty() && (path[0] == L'\\' || path[0] == L'/'));
}

std::wstring InFolder(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty() || IsAbsolute(name)) return name;
    const wchar_t last = folder.back();
    return (last == L'\\' || last == L'/') ? folder + name : folder + L'\\' + name;
}

// What the prompt does with a name typed without an extension: the default
// one is added, whatever file type it shows.
std::wstring WithDefaultExtension(const std::wstring& path, const std::wstring& extension) {
    const std::size_t slash = path.find_last_of(L"\\/");
    const std::size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    if (extension.empty() || path.find(L'.', nameStart) != std::wstring::npos) return path;
    return path + L'.' + extension;
}

std::wstring DefaultExtensionOf(const SaveFileOptions& options, std::size_t fileType) {
    if (fileType == 0 || fileType > options.moreFileTypes.size()) return options.defaultExtension;
    return options.moreFileTypes[fileType - 1].defaultExtension;
}

// The seam's answer, if one is set, as the prompt would have given it.
// Nothing: no answer set.
std::optional<std::optional<SaveFileChoice>> TakeSeamAnswer(const SaveFileOptions& options) {
    std::optional<std::optional<SaveFileChoice>> answer = FileDialogSeam::TakeAnswer(options);
    if (!answer || !*answer) return answer;
    SaveFileChoice& choice = **answer;
    choice.path = WithDefaultExtension(InFolder(options.initialFolder, choice.path),
                                       DefaultExtensionOf(options, choice.fileType));
    return answer;
}

// The filter as the prompt reads it: shown name, pattern, each ended by a
// null, for every type, and an empty pair at the end.
std::wstring FilterPairs(const SaveFileOptions& options) {
    std::wstring filter = options.filterName;
    filter += L'\0';
    filter += options.filterPattern;
    filter += L'\0';
    for (const SaveFileType& type : options.moreFileTypes) {
        filter += type.name;
        filter += L'\0';
        filter += type.pattern;
        filter += L'\0';
    }
    filter += L'\0';
    return filter;
}

std::optional<SaveFileChoice> RunPrompt(HWND owner, const SaveFileOptions& options) {
    // Room for a long path; the prompt fails rather than cut a longer one.
    std::vector<wchar_t> file(32768, L'\0');
    options.fileName.copy(file.data(), std::min(options.fileName.size(), file.size() - 1));
    const std::wstring filter = FilterPairs(options);

    OPENFILENAMEW prompt{};
    prompt.lStructSize = sizeof(prompt);
    prompt.hwndOwner = owner;
    prompt.lpstrFilter = filter.c_str();
    prompt.nFilterIndex = 1;
    prompt.lpstrFile = file.data();
    prompt.nMaxFile = static_cast<DWORD>(file.size());
    prompt.lpstrInitialDir =
        options.initialFolder.empty() ? nullptr : options.initialFolder.c_str();
    prompt.lpstrDefExt =
        options.defaultExtension.empty() ? nullptr : options.defaultExtension.c_str();
    // No OFN_OVERWRITEPROMPT: an existing file is chosen without a question.
    prompt.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&prompt)) return std::nullopt;
    // The prompt gives the type shown at the end, counted from 1.
    return SaveFileChoice{std::wstring(file.data()),
                          prompt.nFilterIndex > 0 ? prompt.nFilterIndex - 1 : 0};
}

}  // namespace

std::optional<SaveFileChoice> AskSaveFile(const CDialogBase& owner,
                                          const SaveFileOptions& options) {
    HWND window = ImplOf(owner).window;
    if (!window || !owner.IsWindowAlive()) return std::nullopt;
    std::optional<SaveFileChoice> chosen;
    if (std::optional<std::optional<SaveFileChoice>> seamAnswer = TakeSeamAnswer(options)) {
        chosen = *seamAnswer;
    } else {
        chosen = RunPrompt(window, options);
    }
    if (!chosen || !owner.IsWindowAlive()) return std::nullopt;
    return chosen;
}

std::filesystem::path FileSystemPath(std::wstring_view path) {
    // The wide name as the prompt gave it: narrowed to the ANSI code page, a
    // folder or file name outside it would not be found, or would be
    // another name.
    return std::filesystem::path(std::wstring(path));
}
