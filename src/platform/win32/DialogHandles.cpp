/*
 * Reads window handles and the queued-call count straight from the dialog's DialogImpl.
 */
#include "platform/win32/DialogHandles.h"

#include "platform/win32/DialogImpl.h"

HWND DialogWindowHandle(const CDialogBase& dialog) {
    return ImplOf(dialog).window;
}

HWND DialogItemHandle(const CDialogBase& dialog, int id) {
    const ControlRecord* control = ImplOf(dialog).Find(id);
    // Null for id -1, for an unknown id, and after DestroyWindow has cleared the records.
    return control ? control->window : nullptr;
}

int PendingWindowCalls(const CDialogBase& dialog) {
    return ImplOf(dialog).gate->PendingCalls();
}
