/*
 * Looks up icon and bitmap entries in the program's own module without loading any image; a
 * missing icon gives an empty handle.
 */
#include "platform/dialog/Resources.h"

#include "platform/win32/DialogImpl.h"

IconHandle LoadIcon(int resourceId) {
    return FindResourceW(ProgramModule(), MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(14))
               ? IconHandle(resourceId)
               : IconHandle();
}

bool HasBitmapResource(int resourceId) {
    return FindResourceW(ProgramModule(), MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(2)) !=
           nullptr;
}
