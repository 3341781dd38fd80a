// For tests of the Win32 backend: the system's handles of a dialog's window
// and controls, so a test can send the window what the user would (keys, the
// close request). Production code never uses them.
#pragma once

#include "platform/win32/Win32.h"

// Null while the dialog has no window.
HWND DialogWindowHandle(const CDialogBase& dialog);
HWND DialogItemHandle(const CDialogBase& dialog, int id);
// Calls of other threads waiting for the window's thread.
int PendingWindowCalls(const CDialogBase& dialog);
