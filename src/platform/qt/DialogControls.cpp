// Control access by identifier. Each public function runs its work on the
// window's thread through the gate, so it is safe from any thread.
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include "platform/qt/DialogImpl.h"
#include "platform/qt/DialogWidgets.h"
#include "platform/qt/MultiLineText.h"

namespace {

std::wstring ToWide(const QString& text) {
    return text.toStdWString();
}

QString ToQt(std::wstring_view text) {
    return QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size()));
}

bool EndsWithCarriageReturn(const std::wstring& text) {
    return !text.empty() && text.back() == L'\r';
}

}  // namespace

bool DialogImpl::GetText(int id, std::wstring& text) const {
    const ControlRecord* control = Find(id);
    if (!control) return false;
    QWidget* widget = control->widget;
    if (qobject_cast<QPlainTextEdit*>(widget)) {
        text = control->keptText;
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        text = ToWide(line->text());
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        text = ToWide(combo->currentText());
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        text = ToWide(button->text());
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        text = ToWide(label->text());
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        text = ToWide(box->title());
    } else {
        text.clear();  // a frame has no text
    }
    return true;
}

bool DialogImpl::SetText(int id, std::wstring_view text) {
    ControlRecord* control = Find(id);
    if (!control) return false;
    QWidget* widget = control->widget;
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        control->keptText.assign(text);
        edit->setPlainText(ToQt(ShownText(text, false)));
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->setText(ToQt(text));
        // Qt leaves the cursor at the end, which scrolls a text longer than
        // its box out of view at the front; a field shows its start.
        line->setCursorPosition(0);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // The editable field only; the list stays as it is.
        if (combo->lineEdit())
            combo->lineEdit()->setText(ToQt(text));
        else
            combo->setCurrentText(ToQt(text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(ToQt(text));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(ToQt(text));
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        box->setTitle(ToQt(text));
    } else {
        return false;  // a frame has no text
    }
    return true;
}

bool DialogImpl::AppendToEdit(int id, std::wstring_view text) {
    ControlRecord* control = Find(id);
    if (!control) return false;
    auto* edit = qobject_cast<QPlainTextEdit*>(control->widget);
    if (!edit) return false;
    const std::wstring shown = ShownText(text, EndsWithCarriageReturn(control->keptText));
    control->keptText.append(text);
    // A cursor of our own inserts at the end without disturbing what the
    // user has selected, and without laying out the earlier text again.
    QTextCursor end(edit->document());
    end.movePosition(QTextCursor::End);
    end.insertText(ToQt(shown));
    QScrollBar* bar = edit->verticalScrollBar();
    bar->setValue(bar->maximum());
    return true;
}

bool CDialogBase::GetDlgItemText(int id, std::wstring& text) const {
    bool ok = false;
    std::wstring result;
    const bool ran = RunOnWindowThread([&] { ok = m_impl->GetText(id, result); });
    if (!ran || !ok) return false;
    text = std::move(result);
    return true;
}

std::wstring CDialogBase::GetDlgItemText(int id) const {
    std::wstring text;
    GetDlgItemText(id, text);
    return text;
}

bool CDialogBase::SetDlgItemText(int id, std::wstring_view text) {
    bool ok = false;
    return RunOnWindowThread([&] { ok = m_impl->SetText(id, text); }) && ok;
}

bool CDialogBase::AppendText(int id, std::wstring_view text) {
    bool ok = false;
    return RunOnWindowThread([&] { ok = m_impl->AppendToEdit(id, text); }) && ok;
}

bool CDialogBase::EnableWindow(int id, bool enable) {
    bool ok = false;
    return RunOnWindowThread([&] {
               if (ControlRecord* control = m_impl->Find(id)) {
                   control->widget->setEnabled(enable);
                   ok = true;
               }
           }) &&
           ok;
}

bool CDialogBase::IsWindowEnabled(int id) const {
    bool enabled = false;
    RunOnWindowThread([&] {
        if (const ControlRecord* control = m_impl->Find(id)) enabled = control->widget->isEnabled();
    });
    return enabled;
}

int CDialogBase::IsDlgButtonChecked(int id) const {
    bool checked = false;
    RunOnWindowThread([&] {
        if (const ControlRecord* control = m_impl->Find(id)) {
            if (auto* button = qobject_cast<QAbstractButton*>(control->widget)) {
                checked = button->isChecked();
            }
        }
    });
    return checked ? BST_CHECKED : BST_UNCHECKED;
}

bool CDialogBase::CheckDlgButton(int id, int check) {
    bool ok = false;
    return RunOnWindowThread([&] {
               const ControlRecord* control = m_impl->Find(id);
               auto* button = control ? qobject_cast<QAbstractButton*>(control->widget) : nullptr;
               if (!button || !button->isCheckable()) return;
               // setChecked emits toggled, never clicked: no handler runs.
               button->setChecked(check == BST_CHECKED);
               ok = true;
           }) &&
           ok;
}

bool CDialogBase::AppendComboString(int id, std::wstring_view text) {
    bool ok = false;
    return RunOnWindowThread([&] {
               const ControlRecord* control = m_impl->Find(id);
               auto* combo = control ? qobject_cast<QComboBox*>(control->widget) : nullptr;
               if (!combo) return;
               // The field keeps its text: adding the first entry would
               // otherwise make it the current one.
               const QString field = combo->currentText();
               combo->insertItem(combo->count(), ToQt(text));
               if (combo->lineEdit()) combo->lineEdit()->setText(field);
               ok = true;
           }) &&
           ok;
}

bool CDialogBase::IsIconic() const {
    bool iconic = false;
    RunOnWindowThread([&] { iconic = m_impl->window && m_impl->window->isMinimized(); });
    return iconic;
}

bool CDialogBase::Invalidate() {
    return RunOnWindowThread([&] {
        if (m_impl->window) m_impl->window->update();
    });
}

int CDialogBase::GetFocusId() const {
    int id = 0;
    RunOnWindowThread([&] {
        if (m_impl->window) id = m_impl->IdOf(m_impl->window->focusWidget());
    });
    return id;
}

QWidget* DialogWindowWidget(const CDialogBase& dialog) {
    return ImplOf(dialog).window.get();
}

QWidget* DialogItemWidget(const CDialogBase& dialog, int id) {
    const ControlRecord* control = ImplOf(dialog).Find(id);
    return control ? control->widget : nullptr;
}

int PendingWindowCalls(const CDialogBase& dialog) {
    return ImplOf(dialog).gate->PendingCalls();
}

double DialogTemplateScale(const CDialogBase& dialog) {
    return ImplOf(dialog).scale;
}
