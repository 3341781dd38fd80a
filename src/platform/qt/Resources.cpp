/*
 * A resource number counts as present when its file exists; a missing icon gives a
 * default-constructed handle.
 */
#include "platform/dialog/Resources.h"

#include <QFile>

#include "platform/qt/ResourcePaths.h"

IconHandle LoadIcon(int resourceId) {
    return QFile::exists(IconResourcePath(resourceId)) ? IconHandle(resourceId) : IconHandle();
}

bool HasBitmapResource(int resourceId) {
    return QFile::exists(BitmapResourcePath(resourceId));
}
