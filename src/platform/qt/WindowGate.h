// The shared state behind WindowLink: whether the window still exists, and
// the queue of calls other threads wait on. Lives as long as any link.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QObject;

class WindowGate {
  public:
    // Window's thread: the object that receives the wake-ups for queued
    // calls. It belongs to the window and must go before the gate is left.
    std::unique_ptr<QObject> MakeReceiver();
    void Open(QObject* receiver);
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
    QObject* m_receiver = nullptr;
    std::thread::id m_windowThread;
};
