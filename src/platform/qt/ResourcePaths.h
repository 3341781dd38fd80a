// Where the program's resources sit in the resource file system built into
// the binary (res/Tarnby.qrc lays them out by kind and number).
#pragma once

#include <QString>

inline QString IconResourcePath(int resourceId) {
    return QStringLiteral(":/tarnby/icon/%1.ico").arg(resourceId);
}

inline QString BitmapResourcePath(int resourceId) {
    return QStringLiteral(":/tarnby/bitmap/%1.bmp").arg(resourceId);
}
