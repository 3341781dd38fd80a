/*
 * Gives the calling process's Windows identifier, an unsigned DWORD, as an int.
 */
#include "platform/core/ProcessId.h"

#include <windows.h>

int CurrentProcessId() {
    return static_cast<int>(GetCurrentProcessId());
}
