#include "platform/qt/WindowGate.h"

#include <QMetaObject>
#include <QObject>

#include "platform/qt/WindowLink.h"

void WindowGate::Open(QObject* context) {
    std::lock_guard lock(m_mutex);
    m_context = context;
    m_windowThread = std::this_thread::get_id();
    m_alive = true;
}

void WindowGate::Close() {
    {
        std::lock_guard lock(m_mutex);
        m_alive = false;
    }
    m_changed.notify_all();
}

bool WindowGate::IsAlive() const {
    std::lock_guard lock(m_mutex);
    return m_alive;
}

int WindowGate::PendingCalls() const {
    std::lock_guard lock(m_mutex);
    return m_pending;
}

bool WindowGate::Run(const std::function<void()>& step) {
    std::unique_lock lock(m_mutex);
    if (!m_alive) return false;
    if (std::this_thread::get_id() == m_windowThread) {
        lock.unlock();
        step();
        return true;
    }
    // The queued call owns a copy of the step and a reference to the gate,
    // so it stays valid whichever side gives up first.
    auto call = std::make_shared<Call>();
    call->step = step;
    ++m_pending;
    QMetaObject::invokeMethod(
        m_context.data(), [gate = shared_from_this(), call] { gate->Execute(*call); },
        Qt::QueuedConnection);
    m_changed.wait(lock, [&] { return call->done || !m_alive; });
    return call->done;
}

void WindowGate::Execute(Call& call) {
    {
        std::lock_guard lock(m_mutex);
        --m_pending;
        if (!m_alive) return;
    }
    // Not under the lock: a step may itself call into the gate (a box it
    // shows runs a nested loop that carries out other threads' calls).
    call.step();
    {
        std::lock_guard lock(m_mutex);
        call.done = true;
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
