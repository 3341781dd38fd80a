// The dialog's keyboard interface: every key message of the window passes
// PreTranslateMessage first; the base turns Enter and Escape into commands.
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>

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
    const DialogMessage msg{event.type() == QEvent::KeyPress ? kMsgKeyDown : kMsgKeyUp,
                            IdOf(window->focusWidget()), VirtualKeyOf(event.key())};
    return owner.PreTranslateMessage(msg);
}

bool DialogImpl::DefaultKeyHandling(const DialogMessage& msg) {
    if (msg.message != kMsgKeyDown) return false;
    if (msg.virtualKey == VkEscape) {
        DispatchCommand(IDCANCEL);
        return true;
    }
    if (msg.virtualKey != VkReturn) return false;

    if (const ControlRecord* focused = Find(msg.controlId)) {
        if (auto* button = qobject_cast<QPushButton*>(focused->widget)) {
            button->click();
            return true;
        }
        if (focused->style & DialogStyle::WantReturn) return false;
    }
    for (const ControlRecord& control : controls) {
        if (control.style & DialogStyle::DefPushButton) {
            // A disabled default button takes no click, from Enter either.
            if (auto* button = qobject_cast<QPushButton*>(control.widget)) button->click();
            return true;
        }
    }
    DispatchCommand(IDOK);
    return true;
}

bool CDialogBase::PreTranslateMessage(const DialogMessage& msg) {
    return m_impl->DefaultKeyHandling(msg);
}
