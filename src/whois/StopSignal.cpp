#include "whois/StopSignal.h"

#include "platform/core/NamedEvent.h"

#include <unistd.h>

#include <cstdio>

std::string StopSignalName() {
    char name[32];
    std::snprintf(name, sizeof(name), "%d_STOP", static_cast<int>(getpid()));
    return name;
}

bool IsStopRequested() {
    // Tested before every receive attempt: the name is made once, the process
    // id does not change.
    static const std::string name = StopSignalName();
    return IsNamedEventSet(name);
}
