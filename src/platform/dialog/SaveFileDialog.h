// The prompt that asks the user where to save a file, and its test seam.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CDialogBase;

// A file type the prompt offers besides the first.
struct SaveFileType {
    std::wstring name;              // as shown, e.g. "RDAP replies (*.json)"
    std::wstring pattern;           // the names it matches, e.g. "*.json"
    std::wstring defaultExtension;  // added to a name typed without one
};

struct SaveFileOptions {
    std::wstring fileName;          // offered in the name field
    std::wstring filterName;        // the first file type, as shown
    std::wstring filterPattern;     // the names it matches, e.g. "*.log"
    std::wstring defaultExtension;  // added (after a dot) to a name typed without one
    std::wstring initialFolder;     // empty: the toolkit chooses
    // Offered after the first type, in order; the first stays the one shown
    // at the start.
    std::vector<SaveFileType> moreFileTypes;
};

// The name the user accepted, and the type shown when they did: 0 for the
// first, 1 for moreFileTypes[0], and so on.
struct SaveFileChoice {
    std::wstring path;
    std::size_t fileType = 0;
};

// Window's thread only. Runs the prompt, owned by the dialog's window, until
// the user accepts or cancels. An existing file is chosen without a
// question. Returns the full path and the chosen type, or nothing when the
// user cancelled or the window is gone.
std::optional<SaveFileChoice> AskSaveFile(const CDialogBase& owner, const SaveFileOptions& options);

// A path that the prompt gave, as the file system names it, for the file
// functions (ReplaceFileContents). Any name the prompt accepts is found,
// whatever the characters of its folders and file.
std::filesystem::path FileSystemPath(std::wstring_view path);

// A seam for tests: with a next answer set, the next prompt shows nothing and
// answers as if the user had typed that name (relative to the initial
// folder), chosen the file type and accepted, or had cancelled. One prompt
// uses it up. Production code never sets it.
class FileDialogSeam {
  public:
    static void SetNextFileName(std::wstring typedName, std::size_t fileType = 0);
    static void SetNextCanceled();
    // The options of the last prompt the seam answered.
    static std::optional<SaveFileOptions> LastOptions();
    static void Clear();

    // For the backends: uses up the answer set, if any, and records the
    // prompt's options. Nothing when no answer is set; else the name as the
    // test typed it with the type it chose, or nothing inside for a cancel.
    static std::optional<std::optional<SaveFileChoice>> TakeAnswer(const SaveFileOptions& options);
};
