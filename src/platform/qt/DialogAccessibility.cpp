#include "platform/qt/DialogAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRadioButton>
#include <QString>

#include "platform/qt/DialogImpl.h"

namespace {

// "&&" stands for one ampersand; a single one marks the mnemonic and is no
// part of the name.
QString WithoutMnemonic(const QString& text) {
    QString name;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') name += u'&';
            ++i;
            if (i < text.size() && text[i] != u'&') name += text[i];
            continue;
        }
        name += text[i];
    }
    return name;
}

// Qt announces a checkable button that is not exclusive among its siblings
// as a check box. The dialog keeps its radio buttons exclusive through their
// keyboard group instead, so they would be heard as check boxes.
class RadioButtonAccessible : public QAccessibleWidget {
  public:
    explicit RadioButtonAccessible(QRadioButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return WithoutMnemonic(Button()->text());
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Button()->isChecked();
        return state;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (widget()->isEnabled()) names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& actionName) override {
        if (actionName == pressAction()) {
            if (widget()->isEnabled()) Button()->click();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

  private:
    QRadioButton* Button() const { return static_cast<QRadioButton*>(widget()); }
};

QAccessibleInterface* DialogAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("QRadioButton")) {
        if (auto* radio = qobject_cast<QRadioButton*>(object))
            return new RadioButtonAccessible(radio);
    }
    // A dialog's window is a plain widget to the toolkit, which would present
    // it as a filler.
    if (className == QLatin1String("QWidget")) {
        if (auto* window = dynamic_cast<DialogWindow*>(object)) {
            return new QAccessibleWidget(window, QAccessible::Dialog);
        }
    }
    return nullptr;
}

}  // namespace

void InstallDialogAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&DialogAccessibleFactory);
        return true;
    }();
    (void)installed;
}

void NameControlsAfterTheirTexts(const std::vector<DialogItemTemplate>& items,
                                 const std::vector<ControlRecord>& controls) {
    for (std::size_t i = 0; i + 1 < items.size() && i + 1 < controls.size(); ++i) {
        const DialogItemTemplate& label = items[i];
        if (label.controlClass != ControlClass::Static || !label.text || !*label.text ||
            (label.style & DialogStyle::BlackFrame)) {
            continue;
        }
        const ControlClass next = items[i + 1].controlClass;
        if (next != ControlClass::Edit && next != ControlClass::ComboBox) continue;
        controls[i + 1].widget->setAccessibleName(
            WithoutMnemonic(QString::fromWCharArray(label.text)));
    }
}
