// The window's message box, and the seam that lets tests answer it.
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <mutex>

#include "platform/qt/DialogImpl.h"
#include "platform/qt/MessageBoxSeam.h"

namespace {

std::mutex g_seamMutex;
MessageBoxSeam::Handler g_autoAnswer;

QString ProgramName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

}  // namespace

void MessageBoxSeam::SetAutoAnswer(Handler handler) {
    std::lock_guard lock(g_seamMutex);
    g_autoAnswer = std::move(handler);
}

void MessageBoxSeam::Clear() {
    SetAutoAnswer(Handler());
}

MessageBoxSeam::Handler MessageBoxSeam::Current() {
    std::lock_guard lock(g_seamMutex);
    return g_autoAnswer;
}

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
        // On the heap and watched: if the window is destroyed while the box
        // is open, the box goes with it.
        QPointer<QMessageBox> box =
            new QMessageBox(QMessageBox::NoIcon, caption, message, QMessageBox::Ok, owner);
        box->exec();
        if (box) {
            delete box;
            *closedByUser = true;
        }
    });
    return ran && *closedByUser && IsWindowAlive();
}
