#include "platform/core/TickCount.h"

#include <windows.h>

std::uint32_t GetTickCount32() {
    // The system's own 32-bit counter, which wraps as the limits expect.
    return static_cast<std::uint32_t>(GetTickCount());
}
