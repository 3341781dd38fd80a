#include "platform/dialog/SaveFileDialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <mutex>
#include <variant>

#include "platform/dialog/DialogBase.h"
#include "platform/qt/DialogWidgets.h"

namespace {

struct Canceled {};
using NextAnswer = std::variant<std::monostate, std::wstring, Canceled>;

std::mutex g_seamMutex;
NextAnswer g_nextAnswer;
std::optional<SaveFileOptions> g_lastOptions;

QString ToQt(std::wstring_view text) {
    return QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size()));
}

// A name typed without an extension gets the default one, whatever file type
// the prompt shows.
QString WithDefaultExtension(const QString& path, const std::wstring& extension) {
    if (extension.empty() || QFileInfo(path).fileName().contains(u'.')) return path;
    return path + u'.' + ToQt(extension);
}

// The toolkit reads the pattern from the brackets at the end of the text it
// shows; a name that already ends in them is shown as it stands.
QString FilterText(const SaveFileOptions& options) {
    const QString name = ToQt(options.filterName);
    const QString bracketed = u'(' + ToQt(options.filterPattern) + u')';
    return name.endsWith(bracketed) ? name : name + u' ' + bracketed;
}

// Takes the seam's answer, if one is set. Nothing: no answer set.
std::optional<std::optional<QString>> TakeSeamAnswer(const SaveFileOptions& options) {
    const std::lock_guard lock(g_seamMutex);
    NextAnswer answer;
    std::swap(answer, g_nextAnswer);
    if (std::holds_alternative<std::monostate>(answer)) return std::nullopt;
    g_lastOptions = options;
    if (std::holds_alternative<Canceled>(answer)) return std::optional<QString>();
    const QString typed = ToQt(std::get<std::wstring>(answer));
    return std::optional<QString>(QDir(ToQt(options.initialFolder)).absoluteFilePath(typed));
}

}  // namespace

std::optional<std::wstring> AskSaveFileName(const CDialogBase& owner,
                                            const SaveFileOptions& options) {
    QWidget* window = DialogWindowWidget(owner);
    if (!window || !owner.IsWindowAlive()) return std::nullopt;

    std::optional<QString> chosen;
    if (std::optional<std::optional<QString>> seamAnswer = TakeSeamAnswer(options)) {
        chosen = *seamAnswer;
    } else {
        const QString start = QDir(ToQt(options.initialFolder)).filePath(ToQt(options.fileName));
        const QString filterText = FilterText(options);
        const QString path = QFileDialog::getSaveFileName(
            window, QString(), start, filterText, nullptr, QFileDialog::DontConfirmOverwrite);
        if (!path.isEmpty()) chosen = path;
    }
    if (!chosen || !owner.IsWindowAlive()) return std::nullopt;
    return WithDefaultExtension(*chosen, options.defaultExtension).toStdWString();
}

std::string FileSystemName(std::wstring_view path) {
    return QFile::encodeName(ToQt(path)).toStdString();
}

void FileDialogSeam::SetNextFileName(std::wstring typedName) {
    const std::lock_guard lock(g_seamMutex);
    g_nextAnswer = std::move(typedName);
}

void FileDialogSeam::SetNextCanceled() {
    const std::lock_guard lock(g_seamMutex);
    g_nextAnswer = Canceled{};
}

std::optional<SaveFileOptions> FileDialogSeam::LastOptions() {
    const std::lock_guard lock(g_seamMutex);
    return g_lastOptions;
}

void FileDialogSeam::Clear() {
    const std::lock_guard lock(g_seamMutex);
    g_nextAnswer = std::monostate{};
    g_lastOptions.reset();
}
