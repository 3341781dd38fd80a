// The shared state behind WindowLink: whether the window still exists, and
// the queue of calls other threads wait on. Lives as long as any link.
//
// Free of any toolkit: each backend only says how to wake the window's
// thread when a call is queued (the wake hook given to Open).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class CallGate {
  public:
    // Asks the window's thread to call ExecuteNext once. Called under the
    // gate's lock, so whatever it reaches exists as long as the gate is open.
    // Returns false when the wake-up could not be sent.
    using WakeHook = std::function<bool()>;

    // Window's thread, once the window exists.
    void Open(WakeHook wake);
    // Window's thread: no call runs after this, and every waiting caller
    // returns false now.
    void Close();

    bool IsAlive() const;
    bool Run(const std::function<void()>& step);
    // Queues step behind the calls already waiting and returns at once; on
    // the window's thread it runs at once. False when the window is gone or
    // the wake-up could not be sent: the step then never runs.
    bool Post(std::function<void()> step);
    int PendingCalls() const;
    // Window's thread: carries out the oldest queued call (or posted step).
    void ExecuteNext();

  private:
    struct Call {
        std::function<void()> step;
        bool done = false;
    };

    // Under the lock: queues the step and wakes the window's thread. Null
    // when the wake-up could not be sent; the step is then not queued.
    std::shared_ptr<Call> Enqueue(std::function<void()> step);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_alive = false;
    std::deque<std::shared_ptr<Call>> m_queue;
    WakeHook m_wake;
    std::thread::id m_windowThread;
};
