/*
 * Gives the call gate a wake-up that posts to the window.
 */
#include "platform/win32/WindowGate.h"

void WindowGate::Open(HWND window) {
    CallGate::Open([window] { return PostMessageW(window, kMsgRunQueuedStep, 0, 0) != FALSE; });
}
