#include "platform/dialog/SaveFileDialog.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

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
QString FilterText(const std::wstring& shown, const std::wstring& pattern) {
    const QString name = ToQt(shown);
    const QString bracketed = u'(' + ToQt(pattern) + u')';
    return name.endsWith(bracketed) ? name : name + u' ' + bracketed;
}

// Every file type's text, the first first.
QStringList FilterTexts(const SaveFileOptions& options) {
    QStringList texts{FilterText(options.filterName, options.filterPattern)};
    for (const SaveFileType& type : options.moreFileTypes) {
        texts.append(FilterText(type.name, type.pattern));
    }
    return texts;
}

std::wstring DefaultExtensionOf(const SaveFileOptions& options, std::size_t fileType) {
    if (fileType == 0 || fileType > options.moreFileTypes.size()) return options.defaultExtension;
    return options.moreFileTypes[fileType - 1].defaultExtension;
}

struct Chosen {
    QString path;
    std::size_t fileType;
};

// The seam's answer, if one is set, as a path. Nothing: no answer set.
std::optional<std::optional<Chosen>> TakeSeamAnswer(const SaveFileOptions& options) {
    const std::optional<std::optional<SaveFileChoice>> answer = FileDialogSeam::TakeAnswer(options);
    if (!answer) return std::nullopt;
    if (!*answer) return std::optional<Chosen>();
    return std::optional<Chosen>(
        Chosen{QDir(ToQt(options.initialFolder)).absoluteFilePath(ToQt((*answer)->path)),
               (*answer)->fileType});
}

}  // namespace

std::optional<SaveFileChoice> AskSaveFile(const CDialogBase& owner,
                                          const SaveFileOptions& options) {
    QWidget* window = DialogWindowWidget(owner);
    if (!window || !owner.IsWindowAlive()) return std::nullopt;

    std::optional<Chosen> chosen;
    if (std::optional<std::optional<Chosen>> seamAnswer = TakeSeamAnswer(options)) {
        chosen = *seamAnswer;
    } else {
        const QString start = QDir(ToQt(options.initialFolder)).filePath(ToQt(options.fileName));
        const QStringList filters = FilterTexts(options);
        QString selected = filters.front();
        const QString path =
            QFileDialog::getSaveFileName(window, QString(), start, filters.join(u";;"), &selected,
                                         QFileDialog::DontConfirmOverwrite);
        if (!path.isEmpty()) {
            const qsizetype index = filters.indexOf(selected);
            chosen = Chosen{path, index < 0 ? 0 : static_cast<std::size_t>(index)};
        }
    }
    if (!chosen || !owner.IsWindowAlive()) return std::nullopt;
    return SaveFileChoice{
        WithDefaultExtension(chosen->path, DefaultExtensionOf(options, chosen->fileType))
            .toStdWString(),
        chosen->fileType};
}

std::filesystem::path FileSystemPath(std::wstring_view path) {
    // The file system takes names in the locale's encoding, as the toolkit
    // converts them.
    return std::filesystem::path(QFile::encodeName(ToQt(path)).toStdString());
}
