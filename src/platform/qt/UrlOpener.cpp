// The desktop's URL opener, and the seam that lets tests see the address.
#include "platform/dialog/UrlOpener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>
#include <mutex>

namespace {

std::mutex g_seamMutex;
UrlOpenerSeam::Handler g_capture;

UrlOpenerSeam::Handler CurrentCapture() {
    std::lock_guard lock(g_seamMutex);
    return g_capture;
}

}  // namespace

void UrlOpenerSeam::SetCapture(Handler handler) {
    std::lock_guard lock(g_seamMutex);
    g_capture = std::move(handler);
}

void UrlOpenerSeam::Clear() {
    SetCapture(Handler());
}

bool OpenUrl(std::wstring_view address) {
    if (const UrlOpenerSeam::Handler capture = CurrentCapture()) {
        capture(std::wstring(address));
        return true;
    }
    const QString text =
        QString::fromWCharArray(address.data(), static_cast<qsizetype>(address.size()));
    // Tolerant parsing takes the address as a user would type it; Qt passes
    // it to xdg-open (or the desktop's own opener) percent-encoded, as a
    // single argument of a process it starts itself.
    return QDesktopServices::openUrl(QUrl(text, QUrl::TolerantMode));
}
