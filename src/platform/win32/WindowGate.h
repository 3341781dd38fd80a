// The shared state behind WindowLink: whether the window still exists, and
// the queue of calls other threads wait on. Lives as long as any link.
//
// A caller on another thread queues its step and posts the window a private
// message; the window's procedure carries the step out. The caller waits on
// the gate, not inside SendMessage, so that closing the window can release
// it at once: a thread blocked in SendMessage cannot be woken until the
// window's thread reads its messages again.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/win32/Win32.h"

// The private message that tells the window a step is queued.
inline constexpr UINT kMsgRunQueuedStep = WM_APP + 0x54;

class WindowGate {
  public:
    // Window's thread, once the window exists.
    void Open(HWND window);
    // Window's thread: no call runs after this, and every waiting caller
    // returns false now.
    void Close();

    bool IsAlive() const;
    bool Run(const std::function<void()>& step);
    int PendingCalls() const;
    // Window's thread: carries out the oldest queued call.
    void ExecuteNext();

  private:
    struct Call {
        std::function<void()> step;
        bool done = false;
    };

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_alive = false;
    std::deque<std::shared_ptr<Call>> m_queue;
    HWND m_window = nullptr;
    std::thread::id m_windowThread;
};
