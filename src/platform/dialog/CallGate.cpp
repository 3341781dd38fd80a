#include "platform/dialog/CallGate.h"

#include "platform/dialog/WindowLink.h"

void CallGate::Open(WakeHook wake) {
    std::lock_guard lock(m_mutex);
    m_wake = std::move(wake);
    m_windowThread = std::this_thread::get_id();
    m_alive = true;
}

void CallGate::Close() {
    {
        std::lock_guard lock(m_mutex);
        m_alive = false;
        m_wake = nullptr;
        m_queue.clear();
    }
    m_changed.notify_all();
}

bool CallGate::IsAlive() const {
    std::lock_guard lock(m_mutex);
    return m_alive;
}

int CallGate::PendingCalls() const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_queue.size());
}

bool CallGate::Run(const std::function<void()>& step) {
    std::unique_lock lock(m_mutex);
    if (!m_alive) return false;
    if (std::this_thread::get_id() == m_windowThread) {
        lock.unlock();
        step();
        return true;
    }
    // The call owns a copy of the step, so it stays valid whichever side
    // gives up first.
    const std::shared_ptr<Call> call = Enqueue(step);
    if (!call) return false;
    m_changed.wait(lock, [&] { return call->done || !m_alive; });
    return call->done;
}

bool CallGate::Post(std::function<void()> step) {
    std::unique_lock lock(m_mutex);
    if (!m_alive) return false;
    if (std::this_thread::get_id() == m_windowThread) {
        lock.unlock();
        step();
        return true;
    }
    // Nobody waits for it: it lives in the queue alone, and goes with the
    // queue when the window closes first.
    return Enqueue(std::move(step)) != nullptr;
}

std::shared_ptr<CallGate::Call> CallGate::Enqueue(std::function<void()> step) {
    auto call = std::make_shared<Call>();
    call->step = std::move(step);
    m_queue.push_back(call);
    // One wake-up per call; one left over after the calls it stood for were
    // taken by an earlier one finds the queue empty and does nothing.
    if (!m_wake()) {
        m_queue.pop_back();
        return nullptr;
    }
    return call;
}

void CallGate::ExecuteNext() {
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

WindowLink::WindowLink(std::shared_ptr<CallGate> gate) : m_gate(std::move(gate)) {}

bool WindowLink::Run(const std::function<void()>& step) const {
    return m_gate && m_gate->Run(step);
}

bool WindowLink::Post(std::function<void()> step) const {
    return m_gate && m_gate->Post(std::move(step));
}

bool WindowLink::IsAlive() const {
    return m_gate && m_gate->IsAlive();
}
