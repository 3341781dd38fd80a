// The controls' text and state, on the window's thread; the dialog's calls
// reach these through the gate (DialogControlCalls.cpp).
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/dialog/BackendControls.h"
#include "platform/qt/DialogImpl.h"
#include "platform/qt/DialogWidgets.h"
#include "platform/qt/MultiLineText.h"
#include "platform/qt/TranscriptView.h"

namespace {

std::wstring ToWide(const QString& text) {
    return text.toStdWString();
}

QString ToQt(std::wstring_view text) {
    return QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size()));
}

TranscriptView* Transcript(const ControlRecord* control) {
    return control ? dynamic_cast<TranscriptView*>(control->widget) : nullptr;
}

}  // namespace

bool backend::GetControlText(const DialogImpl& dialog, int id, std::wstring& text) {
    const ControlRecord* control = dialog.Find(id);
    if (!control) return false;
    QWidget* widget = control->widget;
    if (const TranscriptView* view = Transcript(control)) {
        text = view->Text().Whole();
    } else if (qobject_cast<QPlainTextEdit*>(widget)) {
        text = control->keptText.Whole();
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

bool backend::SetControlText(DialogImpl& dialog, int id, std::wstring_view text) {
    ControlRecord* control = dialog.Find(id);
    if (!control) return false;
    QWidget* widget = control->widget;
    if (TranscriptView* view = Transcript(control)) {
        view->Assign(text);
#ifdef __GLIBC__
        // The transcript's room is now free inside the heap, between blocks
        // that stay; handed back, the process is as small as before the
        // lookups rather than as large as their peak.
        if (text.empty()) malloc_trim(0);
#endif
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        control->keptText.Assign(text);
        edit->setPlainText(ToQt(ShownText(text, false)));
#ifdef __GLIBC__
        // The transcript's room is now free inside the heap, between blocks
        // that stay; handed back, the process is as small as before the
        // lookups rather than as large as their peak.
        if (text.empty()) malloc_trim(0);
#endif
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

bool backend::AppendToEditBox(DialogImpl& dialog, int id, std::wstring_view text) {
    ControlRecord* control = dialog.Find(id);
    if (!control) return false;
    if (TranscriptView* view = Transcript(control)) {
        view->Append(text, control->keepViewOnAppend);
        return true;
    }
    auto* edit = qobject_cast<QPlainTextEdit*>(control->widget);
    if (!edit) return false;
    const std::wstring shown = ShownText(text, control->keptText.EndsWithCarriageReturn());
    control->keptText.Append(text);
    // A cursor of our own inserts at the end without disturbing what the
    // user has selected, and without laying out the earlier text again.
    QScrollBar* bar = edit->verticalScrollBar();
    const int kept = bar->value();
    QTextCursor end(edit->document());
    end.movePosition(QTextCursor::End);
    end.insertText(ToQt(shown));
    bar->setValue(control->keepViewOnAppend ? kept : bar->maximum());
    return true;
}

namespace {

// Positions in the box count the UTF-16 units of the shown text, where a
// "\r\n" of the kept text is one line break and a carriage return or line
// feed of its own is nothing (MultiLineText.h). These walk the kept text to
// turn one into the other.
std::size_t ShownUnits(wchar_t c) {
    return static_cast<std::uint32_t>(c) > 0xFFFF ? 2 : 1;
}

int ShownPosition(const std::wstring& kept, std::size_t keptOffset) {
    std::size_t shown = 0;
    for (std::size_t i = 0; i < keptOffset && i < kept.size(); ++i) {
        const wchar_t c = kept[i];
        if (c == L'\n') {
            shown += i > 0 && kept[i - 1] == L'\r' ? 1u : 0u;
        } else if (c != L'\r') {
            shown += ShownUnits(c);
        }
    }
    return static_cast<int>(shown);
}

std::size_t KeptOffset(const std::wstring& kept, int shownPosition) {
    std::size_t shown = 0;
    const auto target = static_cast<std::size_t>(std::max(0, shownPosition));
    std::size_t i = 0;
    while (i < kept.size() && shown < target) {
        const wchar_t c = kept[i];
        if (c == L'\r' && i + 1 < kept.size() && kept[i + 1] == L'\n') {
            shown += 1;
            i += 2;
            continue;
        }
        if (c != L'\r' && c != L'\n') shown += ShownUnits(c);
        ++i;
    }
    return i;
}

QPlainTextEdit* MultiLineEdit(const ControlRecord* control) {
    return control ? qobject_cast<QPlainTextEdit*>(control->widget) : nullptr;
}

}  // namespace

bool backend::GetEditSelection(const DialogImpl& dialog, int id, std::size_t& start,
                               std::size_t& end) {
    const ControlRecord* control = dialog.Find(id);
    if (const TranscriptView* view = Transcript(control)) {
        start = view->Text().WideOffset(view->SelectionStart());
        end = view->Text().WideOffset(view->SelectionEnd());
        return true;
    }
    QPlainTextEdit* edit = MultiLineEdit(control);
    if (!edit) return false;
    const std::wstring kept = control->keptText.Whole();
    const QTextCursor cursor = edit->textCursor();
    start = KeptOffset(kept, cursor.selectionStart());
    end = KeptOffset(kept, cursor.selectionEnd());
    return true;
}

bool backend::SetEditSelection(DialogImpl& dialog, int id, std::size_t start, std::size_t end) {
    ControlRecord* control = dialog.Find(id);
    if (TranscriptView* view = Transcript(control)) {
        const KeptText& kept = view->Text();
        if (start > end || end > kept.Size()) return false;
        view->Select(kept.UnitOffset(start), kept.UnitOffset(end));
        view->ScrollTo(view->SelectionEnd());
        return true;
    }
    QPlainTextEdit* edit = MultiLineEdit(control);
    if (!edit || start > end) return false;
    const std::wstring kept = control->keptText.Whole();
    if (end > kept.size()) return false;
    QTextCursor cursor(edit->document());
    cursor.setPosition(ShownPosition(kept, start));
    cursor.setPosition(ShownPosition(kept, end), QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
    edit->ensureCursorVisible();
    return true;
}

bool backend::SetKeepViewOnAppend(DialogImpl& dialog, int id, bool keep) {
    ControlRecord* control = dialog.Find(id);
    if (!MultiLineEdit(control) && !Transcript(control)) return false;
    control->keepViewOnAppend = keep;
    return true;
}

bool backend::EnableControl(DialogImpl& dialog, int id, bool enable) {
    ControlRecord* control = dialog.Find(id);
    if (!control) return false;
    control->widget->setEnabled(enable);
    return true;
}

bool backend::IsControlEnabled(const DialogImpl& dialog, int id) {
    const ControlRecord* control = dialog.Find(id);
    return control && control->widget->isEnabled();
}

bool backend::IsButtonChecked(const DialogImpl& dialog, int id) {
    const ControlRecord* control = dialog.Find(id);
    auto* button = control ? qobject_cast<QAbstractButton*>(control->widget) : nullptr;
    return button && button->isChecked();
}

bool backend::SetButtonChecked(DialogImpl& dialog, int id, bool checked) {
    const ControlRecord* control = dialog.Find(id);
    auto* button = control ? qobject_cast<QAbstractButton*>(control->widget) : nullptr;
    if (!button || !button->isCheckable()) return false;
    // setChecked emits toggled, never clicked: no handler runs.
    button->setChecked(checked);
    return true;
}

bool backend::AppendComboItem(DialogImpl& dialog, int id, std::wstring_view text) {
    const ControlRecord* control = dialog.Find(id);
    auto* combo = control ? qobject_cast<QComboBox*>(control->widget) : nullptr;
    if (!combo) return false;
    // The field keeps its text: adding the first entry would otherwise make
    // it the current one.
    const QString field = combo->currentText();
    combo->insertItem(combo->count(), ToQt(text));
    if (combo->lineEdit()) combo->lineEdit()->setText(field);
    return true;
}

bool backend::IsMinimized(const DialogImpl& dialog) {
    return dialog.window && dialog.window->isMinimized();
}

void backend::Repaint(DialogImpl& dialog) {
    if (dialog.window) dialog.window->update();
}

int backend::FocusedControlId(const DialogImpl& dialog) {
    return dialog.window ? dialog.IdOf(dialog.window->focusWidget()) : 0;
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
