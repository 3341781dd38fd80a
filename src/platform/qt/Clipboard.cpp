#include "platform/dialog/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/core/CodePage.h"

bool SetClipboardText(const CDialogBase&, std::string_view narrowText) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return false;
    // The toolkit speaks Unicode to other programs; the text goes through the
    // same code page as everything else, so what arrives is what the box
    // shows in that code page.
    const std::wstring wide = NarrowToWide(narrowText);
    auto* data = new QMimeData;
    data->setText(QString::fromWCharArray(wide.data(), static_cast<qsizetype>(wide.size())));
    clipboard->setMimeData(data);
    return true;
}

std::string GetClipboardText() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return {};
    return WideToNarrow(clipboard->text().toStdWString());
}
