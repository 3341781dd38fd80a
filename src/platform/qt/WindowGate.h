// The window's call gate on Qt: a queued call wakes the window's thread
// with an event to a receiver object that lives on it.
#pragma once

#include <memory>

#include "platform/dialog/CallGate.h"

class QObject;

class WindowGate : public CallGate {
  public:
    // Window's thread: the object that receives the wake-ups for queued
    // calls. It belongs to the window and must go before the gate is left.
    std::unique_ptr<QObject> MakeReceiver();
    void Open(QObject* receiver);
};
