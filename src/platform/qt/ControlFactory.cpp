#include "platform/qt/ControlFactory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "platform/qt/TranscriptView.h"

namespace {

// One shared bit is enough: a style of several bits is not compared as a whole.
bool Has(const DialogItemTemplate& item, std::uint32_t style) {
    return (item.style & style) != 0;
}

// The first matching style decides, and an item with none of the three becomes a push button.
QWidget* CreateButton(const DialogItemTemplate& item, const QString& text, QWidget* parent) {
    if (Has(item, DialogStyle::GroupBox)) return new QGroupBox(text, parent);
    if (Has(item, DialogStyle::AutoCheckBox)) return new QCheckBox(text, parent);
    if (Has(item, DialogStyle::AutoRadioButton)) {
        auto* radio = new QRadioButton(text, parent);
        // Exclusivity follows the template's keyboard groups, set up by the
        // dialog, not the widget's siblings.
        radio->setAutoExclusive(false);
        return radio;
    }
    auto* button = new QPushButton(text, parent);
    // Enter is the dialog's business (see the keyboard filter); a button of
    // its own accord would take it whenever it has the focus.
    button->setAutoDefault(false);
    button->setDefault(Has(item, DialogStyle::DefPushButton));
    return button;
}

QWidget* CreateStatic(const DialogItemTemplate& item, const QString& text, QWidget* parent) {
    if (Has(item, DialogStyle::BlackFrame)) {
        auto* frame = new QFrame(parent);
        frame->setFrameShape(QFrame::Box);
        frame->setFrameShadow(QFrame::Plain);
        frame->setLineWidth(1);
        QPalette palette = frame->palette();
        // A plain box frame is drawn in the WindowText colour, so setting it keeps the line black
        // under a dark desktop theme.
        palette.setColor(QPalette::WindowText, Qt::black);
        frame->setPalette(palette);
        // No background of its own: what the dialog paints into the frame
        // (a logo) shows through.
        frame->setAutoFillBackground(false);
        return frame;
    }
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without this the label guesses the format, and a text that looks like HTML would be rendered
    // as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QWidget* CreateEdit(const DialogItemTemplate& item, const QString& text, QWidget* parent) {
    if (Has(item, DialogStyle::MultiLine) && Has(item, DialogStyle::ReadOnly) &&
        Has(item, DialogStyle::AutoHScroll)) {
        // A box nobody types in, as long as its text (the transcript): the
        // text once, only the lines in view laid out.
        auto* view = new TranscriptView(parent);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Has(item, DialogStyle::VScroll) ? Qt::ScrollBarAlwaysOn
                                                                         : Qt::ScrollBarAlwaysOff);
        view->setFrameShape(Has(item, DialogStyle::Border) ? QFrame::StyledPanel : QFrame::NoFrame);
        view->Assign(text.toStdWString());
        return view;
    }
    if (Has(item, DialogStyle::MultiLine)) {
        auto* edit = new QPlainTextEdit(parent);
        edit->setReadOnly(Has(item, DialogStyle::ReadOnly));
        if (edit->isReadOnly()) {
            edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            // Nobody can undo in a box nobody types in; the document would
            // keep a copy of every append for it all the same.
            edit->setUndoRedoEnabled(false);
        }
        edit->setLineWrapMode(Has(item, DialogStyle::AutoHScroll) ? QPlainTextEdit::NoWrap
                                                                  : QPlainTextEdit::WidgetWidth);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        edit->setVerticalScrollBarPolicy(Has(item, DialogStyle::VScroll) ? Qt::ScrollBarAlwaysOn
                                                                         : Qt::ScrollBarAlwaysOff);
        edit->setFrameShape(Has(item, DialogStyle::Border) ? QFrame::StyledPanel : QFrame::NoFrame);
        edit->setTabChangesFocus(true);
        edit->setPlainText(text);
        return edit;
    }
    auto* edit = new QLineEdit(text, parent);
    edit->setFrame(Has(item, DialogStyle::Border));
    edit->setReadOnly(Has(item, DialogStyle::ReadOnly));
    return edit;
}

QWidget* CreateCombo(const DialogItemTemplate& item, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    // Without DropDown the user can only pick from the list. The item's text is not passed to this
    // builder, so a combo box starts with an empty list and no text.
    combo->setEditable(Has(item, DialogStyle::DropDown));
    // Entries are only ever appended by the program; Enter in the field must
    // not add what was typed to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

// Labels, frames and group boxes never take the focus. Other controls take it by click, and by Tab
// as well only when the template marks them as a tab stop.
Qt::FocusPolicy FocusPolicyFor(const DialogItemTemplate& item) {
    if (item.controlClass == ControlClass::Static) return Qt::NoFocus;
    if (item.controlClass == ControlClass::Button && Has(item, DialogStyle::GroupBox)) {
        return Qt::NoFocus;
    }
    return Has(item, DialogStyle::TabStop) ? Qt::StrongFocus : Qt::ClickFocus;
}

}  // namespace

QWidget* CreateControl(const DialogItemTemplate& item, QWidget* parent) {
    const QString text = item.text ? QString::fromWCharArray(item.text) : QString();
    // A control class added to the enum needs a case below, because the lines after the switch use
    // the widget unconditionally.
    QWidget* widget = nullptr;
    switch (item.controlClass) {
        case ControlClass::Button:
            widget = CreateButton(item, text, parent);
            break;
        case ControlClass::Static:
            widget = CreateStatic(item, text, parent);
            break;
        case ControlClass::Edit:
            widget = CreateEdit(item, text, parent);
            break;
        case ControlClass::ComboBox:
            widget = CreateCombo(item, parent);
            break;
    }
    // Comes after the builder because it replaces the default policy of the widget type; a line
    // edit, for one, would accept Tab even without TabStop.
    widget->setFocusPolicy(FocusPolicyFor(item));
    // The decimal id serves as the name, so item 1001 can be looked up as "1001".
    widget->setObjectName(QString::number(item.id));
    return widget;
}

// Tests run from the specific type to the general one, and an empty caption gives 0 even where the
// style would still reserve room.
int CaptionWidthNeeded(const QWidget& control) {
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        return label->text().isEmpty() ? 0 : label->sizeHint().width();
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(&control)) {
        return box->title().isEmpty() ? 0 : box->minimumSizeHint().width();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        if (button->text().isEmpty()) return 0;
        // The style's bevel and margin around the text, without the minimum
        // width some styles give every button.
        const QStyle* style = button->style();
        // With a text 60 pixels wide, a button margin of 8 and a frame width of 2, the result is
        // 60 + 8 + 2 * 2 = 72.
        return button->fontMetrics().horizontalAdvance(button->text()) +
               style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
               2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    }
    // Must follow the push button test, since a push button is an abstract button too and would
    // get its full size hint here.
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        // Check boxes and radio buttons: indicator, spacing and text.
        return button->text().isEmpty() ? 0 : button->sizeHint().width();
    }
    // Edit boxes, combo boxes and black frames end up here.
    return 0;
}
