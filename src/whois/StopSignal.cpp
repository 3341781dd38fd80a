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
    return IsNamedEventSet(StopSignalName());
}
