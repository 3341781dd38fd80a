// The window's message box.
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>

#include "platform/dialog/MessageBoxSeam.h"
#include "platform/qt/DialogImpl.h"

namespace {

QString ProgramName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

// While a box is open its owner takes no input from the user, as an owner
// disabled by its box would, but it still hears a close request. The toolkit's
// own modality would swallow that request, so a "Finished!" box left open
// would keep the program from ending with its window.
class OwnerInputBlock : public QObject {
  public:
    explicit OwnerInputBlock(QWidget* owner) : m_owner(owner) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~OwnerInputBlock() override { QCoreApplication::instance()->removeEventFilter(this); }
    OwnerInputBlock(const OwnerInputBlock&) = delete;
    OwnerInputBlock& operator=(const OwnerInputBlock&) = delete;

    bool eventFilter(QObject* target, QEvent* event) override {
        return IsUserInput(event->type()) && BelongsToOwner(target);
    }

  private:
    static bool IsUserInput(QEvent::Type type) {
        switch (type) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TabletPress:
                return true;
            default:
                return false;
        }
    }

    bool BelongsToOwner(QObject* target) const {
        if (!m_owner) return false;
        if (auto* widget = qobject_cast<QWidget*>(target)) return widget->window() == m_owner;
        if (auto* window = qobject_cast<QWindow*>(target)) return window == m_owner->windowHandle();
        return false;
    }

    QPointer<QWidget> m_owner;
};

}  // namespace

bool CDialogBase::MessageBox(std::wstring_view text) {
    // The step owns its text and reports through a shared flag: the box runs
    // a nested loop, and the caller stops waiting as soon as the window goes.
    auto closedByUser = std::make_shared<bool>(false);
    const QString message =
        QString::fromWCharArray(text.data(), static_cast<qsizetype>(text.size()));
    DialogImpl* impl = m_impl.get();
    const bool ran = RunOnWindowThread([impl, message, closedByUser] {
        // The dialog is known to be alive only until the box opens.
        QWidget* owner = impl->window.get();
        if (!owner) return;
        const QString caption = ProgramName();
        if (const MessageBoxSeam::Handler answer = MessageBoxSeam::Current()) {
            answer(message.toStdWString(), caption.toStdWString());
            *closedByUser = true;
            return;
        }
        // On the heap and watched: the window closes its boxes when it ends,
        // and a box goes with the window when that is destroyed.
        QPointer<QMessageBox> box =
            new QMessageBox(QMessageBox::NoIcon, caption, message, QMessageBox::Ok, owner);
        box->setWindowModality(Qt::NonModal);
        const OwnerInputBlock block(owner);
        QEventLoop loop;
        QObject::connect(box, &QDialog::finished, &loop, &QEventLoop::quit);
        QObject::connect(box, &QObject::destroyed, &loop, &QEventLoop::quit);
        box->show();
        box->activateWindow();
        loop.exec(QEventLoop::DialogExec);
        if (box) {
            delete box;
            *closedByUser = true;
        }
    });
    return ran && *closedByUser && IsWindowAlive();
}
