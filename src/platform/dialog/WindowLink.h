// A handle on a dialog window's thread that outlives the window and the
// dialog object. A worker thread keeps one to reach the window safely: every
// call returns false at once when the window is gone, and never touches it.
#pragma once

#include <functional>
#include <memory>

class CallGate;

class WindowLink {
  public:
    WindowLink() = default;
    explicit WindowLink(std::shared_ptr<CallGate> gate);

    // Runs step on the window's thread as one step, between the window's
    // other work, and waits for it. On the window's thread it runs at once.
    // Returns false without running step when the window is gone, and false
    // as soon as the window goes while the caller waits. A step that runs a
    // nested event loop (a modal box) may still be running then, so it must
    // own what it uses (capture by value).
    bool Run(const std::function<void()>& step) const;

    // Queues step for the window's thread, behind every call queued before
    // it, and returns without waiting; on the window's thread it runs at
    // once. False when the window is gone: the step then never runs. The
    // step may run after the caller is gone, so it must own what it uses.
    bool Post(std::function<void()> step) const;

    // True while the window exists.
    bool IsAlive() const;

  private:
    std::shared_ptr<CallGate> m_gate;
};
