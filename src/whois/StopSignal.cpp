#include "whois/StopSignal.h"

#include <cstdio>

#include "platform/core/NamedEvent.h"
#include "platform/core/ProcessId.h"

namespace {

// A plain array, not a std::string: it is never destroyed, so a detached
// worker may still test the signal while the process runs its exit handlers.
struct SignalName {
    char text[32];
};

SignalName FormatSignalName() {
    SignalName name{};
    std::snprintf(name.text, sizeof(name.text), "%d_STOP", CurrentProcessId());
    return name;
}

}  // namespace

std::string StopSignalName() {
    return FormatSignalName().text;
}

bool IsStopRequested() {
    // Tested before every receive attempt: the name is made once, the
    // process id does not change.
    static const SignalName name = FormatSignalName();
    return IsNamedEventSet(name.text);
}
