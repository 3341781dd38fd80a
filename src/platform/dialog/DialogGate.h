// The gate of a dialog's window, reached from the code both backends share.
// Each backend defines GateOf from its own window state.
#pragma once

#include <memory>

class CallGate;
class CDialogBase;

std::shared_ptr<CallGate> GateOf(const CDialogBase& dialog);
