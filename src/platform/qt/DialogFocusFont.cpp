// Focus with selection, the fixed-width font and accessible names: what a
// dialog asks of its controls beyond their text and state.
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/qt/DialogImpl.h"

namespace {

QString ToQt(std::wstring_view text) {
    return QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

bool CDialogBase::GotoDlgCtrl(int id) {
    bool ok = false;
    return RunOnWindowThread([&] {
               const ControlRecord* control = m_impl->Find(id);
               if (!control || !control->widget->isEnabled()) return;
               QWidget* widget = control->widget;
               widget->setFocus(Qt::TabFocusReason);
               // The focus event selects nothing when the control had the
               // focus already or the window is not active: select here.
               if (auto* line = qobject_cast<QLineEdit*>(widget)) {
                   line->selectAll();
               } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                   if (combo->lineEdit()) combo->lineEdit()->selectAll();
               } else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
                   edit->selectAll();
               }
               ok = true;
           }) &&
           ok;
}

bool CDialogBase::SetFixedPitchFont(int id) {
    bool ok = false;
    return RunOnWindowThread([&] {
               const ControlRecord* control = m_impl->Find(id);
               if (!control || !m_impl->window) return;
               QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
               const QFont& dialogFont = m_impl->window->font();
               if (dialogFont.pointSizeF() > 0) {
                   font.setPointSizeF(dialogFont.pointSizeF());
               } else if (dialogFont.pixelSize() > 0) {
                   font.setPixelSize(dialogFont.pixelSize());
               }
               // Some desktops name a face that lacks fixed pitch; ask the
               // font matcher for one that has it.
               font.setFixedPitch(true);
               font.setStyleHint(QFont::Monospace);
               control->widget->setFont(font);
               ok = true;
           }) &&
           ok;
}

bool CDialogBase::SetAccessibleName(int id, std::wstring_view name) {
    bool ok = false;
    return RunOnWindowThread([&] {
               const ControlRecord* control = m_impl->Find(id);
               if (!control) return;
               control->widget->setAccessibleName(ToQt(name));
               ok = true;
           }) &&
           ok;
}
