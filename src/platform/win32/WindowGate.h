// The window's call gate on Win32.
//
// A caller on another thread queues its step and posts the window a private
// message; the window's procedure carries the step out. The caller waits on
// the gate, not inside SendMessage, so that closing the window can release
// it at once: a thread blocked in SendMessage cannot be woken until the
// window's thread reads its messages again.
#pragma once

#include "platform/dialog/CallGate.h"
#include "platform/win32/Win32.h"

// The private message that tells the window a step is queued.
inline constexpr UINT kMsgRunQueuedStep = WM_APP + 0x54;

class WindowGate : public CallGate {
  public:
    // Window's thread, once the window exists.
    void Open(HWND window);
};
