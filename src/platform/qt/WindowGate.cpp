#include "platform/qt/WindowGate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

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
    // Posting an event cannot fail: the queue takes it whatever the state.
    CallGate::Open([receiver] {
        QCoreApplication::postEvent(receiver, new QEvent(kCallQueued));
        return true;
    });
}
