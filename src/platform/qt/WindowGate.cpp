#include "platform/qt/WindowGate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include "platform/dialog/WindowLink.h"

namespace {

const QEvent::Type kCallQueued = static_cast<QEvent::Type>(QEvent::registerEventType());

// The wake-up carries nothing: calls wait in the gate's own queue, under the
// gate's lock, so the hand-over between threads is all in our own locking.
class CallReceiver : public QObject {
  public:
    explicit CallReceiver(WindowGate& gate) : m_gate(gate) {}

    bool event(QEvent* event) override {
        if (event->type() != kCallQueued) return QObject::event(event);
        m_gate.ExecuteNext();
        return true;
    }

  private:
    WindowGate& m_gate;
};

}  // namespace

std::unique_ptr<QObject> WindowGate::MakeReceiver() {
    return std::make_unique<CallReceiver>(*this);
}

void WindowGate::Open(QObject* receiver) {
    std::lock_guard lock(m_mutex);
    m_receiver = receiver;
    m_windowThread = std::this_thread::get_id();
    m_alive = true;
}

void WindowGate::Close() {
    {
        std::lock_guard lock(m_mutex);
        m_alive = false;
        m_receiver = nullptr;
        m_queue.clear();
    }
    m_changed.notify_all();
}

bool WindowGate::IsAlive() const {
    std::lock_guard lock(m_mutex);
    return m_alive;
}

int WindowGate::PendingCalls() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_queue.size());
}

bool WindowGate::Run(const std::function<void()>& step) {
    std::unique_lock lock(m_mutex);
    if (!m_alive) return false;
    if (std::this_thread::get_id() == m_windowThread) {
        lock.unlock();
        step();
        return true;
    }
    // The call owns a copy of the step, so it stays valid whichever side
    // gives up first.
    auto call = std::make_shared<Call>();
    call->step = step;
    m_queue.push_back(call);
    // Under the lock: the receiver exists as long as the gate is open.
    QCoreApplication::postEvent(m_receiver, new QEvent(kCallQueued));
    m_changed.wait(lock, [&] { return call->done || !m_alive; });
    return call->done;
}

void WindowGate::ExecuteNext() {
    std::shared_ptr<Call> call;
    {
        std::lock_guard lock(m_mutex);
        if (!m_alive || m_queue.empty()) return;
        call = m_queue.front();
        m_queue.pop_front();
    }
    // Not under the lock: a step may itself call into the gate (a box it
    // shows runs a nested loop that carries out other threads' calls).
    call->step();
    {
        std::lock_guard lock(m_mutex);
        call->done = true;
    }
    m_changed.notify_all();
}

WindowLink::WindowLink(std::shared_ptr<WindowGate> gate) : m_gate(std::move(gate)) {}

bool WindowLink::Run(const std::function<void()>& step) const {
    return m_gate && m_gate->Run(step);
}

bool WindowLink::IsAlive() const {
    return m_gate && m_gate->IsAlive();
}
