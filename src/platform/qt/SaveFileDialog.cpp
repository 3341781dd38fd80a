#include "platform/dialog/SaveFileDialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "platform/dialog/DialogBase.h"
#include "platform/qt/DialogWidgets.h"

namespace {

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

// The seam's answer, if one is set, as a path. Nothing: no answer set.
std::optional<std::optional<QString>> TakeSeamAnswer(const SaveFileOptions& options) {
    const std::optional<std::optional<std::wstring>> answer = FileDialogSeam::TakeAnswer(options);
    if (!answer) return std::nullopt;
    if (!*answer) return std::optional<QString>();
    return std::optional<QString>(
        QDir(ToQt(options.initialFolder)).absoluteFilePath(ToQt(**answer)));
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

std::filesystem::path FileSystemPath(std::wstring_view path) {
    // The file system takes names in the locale's encoding, as the toolkit
    // converts them.
    return std::filesystem::path(QFile::encodeName(ToQt(path)).toStdString());
}
