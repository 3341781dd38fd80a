// The program's entry: the toolkit, the application object, and the end of
// the process.
#include "platform/dialog/AppBase.h"

#include <unistd.h>

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dialog/MessageBoxSeam.h"

namespace {

std::string g_programName = "tarnby";
bool g_startingToolkit = false;
std::string g_startupMessages;

void PrintNoDisplay() {
    std::fprintf(stderr, "%s: no display found; run it in a desktop session or under xvfb-run\n",
                 g_programName.c_str());
}

bool NonEmpty(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// While the toolkit connects to the display, its complaints are held back: a
// failure ends in one line of our own instead of the toolkit's abort.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg && g_startingToolkit) {
        PrintNoDisplay();
        std::fflush(stderr);
        _exit(1);
    }
    if (g_startingToolkit) {
        g_startupMessages += text.toLocal8Bit().toStdString() + "\n";
        return;
    }
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    if (type == QtFatalMsg) std::abort();
}

}  // namespace

bool CWinAppBase::MessageBox(std::wstring_view text) const {
    const std::wstring message(text);
    const std::wstring caption =
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdWString();
    if (const MessageBoxSeam::Handler answer = MessageBoxSeam::Current()) {
        answer(message, caption);
        return true;
    }
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdWString(caption),
                    QString::fromStdWString(message), QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

void RunApplication(int& argc, char** argv) {
    if (argc > 0 && argv[0])
        g_programName = QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName().toStdString();

    if (!NonEmpty("QT_QPA_PLATFORM") && !NonEmpty("DISPLAY") && !NonEmpty("WAYLAND_DISPLAY")) {
        PrintNoDisplay();
        std::exit(1);
    }
    qInstallMessageHandler(StartupMessageHandler);
    g_startingToolkit = true;
    // Never destroyed: see the end of this function.
    auto* toolkit = new QApplication(argc, argv);
    g_startingToolkit = false;
    if (!g_startupMessages.empty()) std::fputs(g_startupMessages.c_str(), stderr);
    // The dialog's own loop decides when the program ends, not the last
    // window closing.
    toolkit->setQuitOnLastWindowClosed(false);

    int status = 0;
    if (CWinAppBase* app = CWinAppBase::Current()) {
        app->m_appName =
            QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdWString();
        app->InitInstance();
        status = app->ExitInstance();
    }

    // The process ends here, without static destructors or the toolkit's
    // tear-down: a lookup thread may still be running, or waiting on the
    // window that has just gone, and would otherwise find the objects it
    // uses destroyed under it. Whatever it has not written is lost, as the
    // user asked by closing the window.
    std::fflush(stdout);
    std::fflush(stderr);
    std::quick_exit(status);
}
