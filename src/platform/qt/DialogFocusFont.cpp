// Focus with selection, the fixed-width font and accessible names: what a
// dialog asks of its controls beyond their text and state.
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/dialog/BackendControls.h"
#include "platform/qt/DialogImpl.h"
#include "platform/qt/TranscriptView.h"

namespace {

QString ToQt(std::wstring_view text) {
    return QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

bool backend::FocusControl(DialogImpl& dialog, int id) {
    const ControlRecord* control = dialog.Find(id);
    if (!control || !control->widget->isEnabled()) return false;
    QWidget* widget = control->widget;
    widget->setFocus(Qt::TabFocusReason);
    // The focus event selects nothing when the control had the focus already
    // or the window is not active: select here.
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (combo->lineEdit()) combo->lineEdit()->selectAll();
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        edit->selectAll();
    } else if (auto* view = dynamic_cast<TranscriptView*>(widget)) {
        view->SelectAll();
    }
    return true;
}

bool backend::SetFixedPitchFont(DialogImpl& dialog, int id) {
    const ControlRecord* control = dialog.Find(id);
    if (!control || !dialog.window) return false;
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const QFont& dialogFont = dialog.window->font();
    if (dialogFont.pointSizeF() > 0) {
        font.setPointSizeF(dialogFont.pointSizeF());
    } else if (dialogFont.pixelSize() > 0) {
        font.setPixelSize(dialogFont.pixelSize());
    }
    // Some desktops name a face that lacks fixed pitch; ask the font matcher
    // for one that has it.
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    control->widget->setFont(font);
    return true;
}

bool backend::SetAccessibleName(DialogImpl& dialog, int id, std::wstring_view name) {
    const ControlRecord* control = dialog.Find(id);
    if (!control) return false;
    control->widget->setAccessibleName(ToQt(name));
    return true;
}
