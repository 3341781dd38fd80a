// The desktop's URL opener.
#include "platform/dialog/UrlOpener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

bool OpenUrl(std::wstring_view address) {
    if (const UrlOpenerSeam::Handler capture = UrlOpenerSeam::Current()) {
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
