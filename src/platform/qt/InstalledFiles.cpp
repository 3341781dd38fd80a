#include "platform/dialog/InstalledFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QUrl>

namespace {

std::wstring& ProgramFolderOverride() {
    static std::wstring folder;
    return folder;
}

QString ProgramFolder() {
    if (!ProgramFolderOverride().empty()) return QString::fromStdWString(ProgramFolderOverride());
    return QCoreApplication::applicationDirPath();
}

}  // namespace

std::wstring InstalledFileAddress(std::wstring_view name) {
    const QString file = QString::fromWCharArray(name.data(), static_cast<qsizetype>(name.size()));
    const QDir folder(ProgramFolder());
    for (const QString& candidate :
         {folder.filePath(file), folder.filePath(QStringLiteral("../share/tarnby/") + file)}) {
        const QFileInfo info(candidate);
        if (info.isFile()) {
            return QUrl::fromLocalFile(info.canonicalFilePath())
                .toString(QUrl::FullyEncoded)
                .toStdWString();
        }
    }
    return {};
}

void SetProgramFolderForTesting(std::wstring folder) {
    ProgramFolderOverride() = std::move(folder);
}
