#include "platform/core/TickCount.h"

#include <ctime>

std::uint32_t GetTickCount32() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                    static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    // Keeping the low 32 bits is the wrap the callers expect.
    return static_cast<std::uint32_t>(ms);
}
