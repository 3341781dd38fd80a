/*
 * Gives the calling process's id, as getpid reports it, as an int.
 */
#include "platform/core/ProcessId.h"

#include <unistd.h>

int CurrentProcessId() {
    return static_cast<int>(getpid());
}
