// The dialog's keyboard interface: every key message of the window passes
// PreTranslateMessage first; the base (DialogControlCalls.cpp) turns Enter
// and Escape into commands.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QWindow>

#include "platform/dialog/BackendControls.h"
#include "platform/qt/DialogImpl.h"

namespace {

int VirtualKeyOf(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return qtKey;  // the same numbers: the upper-case character
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return VkF1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Backspace:
            return VkBack;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return VkTab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VkReturn;
        case Qt::Key_Escape:
            return VkEscape;
        case Qt::Key_Space:
            return VkSpace;
        case Qt::Key_Left:
            return VkLeft;
        case Qt::Key_Up:
            return VkUp;
        case Qt::Key_Right:
            return VkRight;
        case Qt::Key_Down:
            return VkDown;
        case Qt::Key_Delete:
            return VkDelete;
        default:
            return VkNone;
    }
}

// Sits on the native window, where every key arrives once, before it is
// handed to the focused control.
class KeyFilter : public QObject {
  public:
    explicit KeyFilter(DialogImpl& dialog) : m_dialog(dialog) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        return m_dialog.PreTranslate(*static_cast<QKeyEvent*>(event));
    }

  private:
    DialogImpl& m_dialog;
};

}  // namespace

void DialogImpl::InstallKeyFilter() {
    window->winId();  // makes the native window the filter sits on
    keyFilter = std::make_unique<KeyFilter>(*this);
    window->windowHandle()->installEventFilter(keyFilter.get());
}

bool DialogImpl::PreTranslate(const QKeyEvent& event) {
    if (!window || ended) return false;
    const int focusId = IdOf(window->focusWidget());
    // An open drop-down list takes the keyboard until it closes (Enter picks
    // an entry, Escape closes it): the dialog sees none of those keys.
    if (backend::IsListDropped(*this, focusId)) return false;
    const DialogMessage msg{event.type() == QEvent::KeyPress ? kMsgKeyDown : kMsgKeyUp, focusId,
                            VirtualKeyOf(event.key()),
                            event.modifiers().testFlag(Qt::ControlModifier),
                            event.modifiers().testFlag(Qt::ShiftModifier)};
    return owner.PreTranslateMessage(msg);
}

void backend::ClickButton(DialogImpl& dialog, int id) {
    const ControlRecord* control = dialog.Find(id);
    // A disabled button takes no click, from the keyboard either.
    if (auto* button = control ? qobject_cast<QAbstractButton*>(control->widget) : nullptr)
        button->click();
}

bool backend::IsListDropped(const DialogImpl& dialog, int id) {
    const ControlRecord* control = dialog.Find(id);
    auto* combo = control ? qobject_cast<QComboBox*>(control->widget) : nullptr;
    return combo && combo->view() && combo->view()->isVisible();
}
