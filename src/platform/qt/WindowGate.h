// The shared state behind WindowLink: whether the window still exists, and
// the queue of calls other threads wait on. Lives as long as any link.
#pragma once

#include <QPointer>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QObject;

class WindowGate : public std::enable_shared_from_this<WindowGate> {
  public:
    // context: an object of the window's thread that receives queued calls.
    void Open(QObject* context);
    // Window's thread: no call runs after this, and every waiting caller
    // returns false now.
    void Close();

    bool IsAlive() const;
    bool Run(const std::function<void()>& step);
    int PendingCalls() const;

  private:
    struct Call {
        std::function<void()> step;
        bool done = false;
    };
    void Execute(Call& call);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_alive = false;
    int m_pending = 0;
    QPointer<QObject> m_context;
    std::thread::id m_windowThread;
};
