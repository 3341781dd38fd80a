// The test hook in front of the system's clock (posix/, win32/).
#include "platform/core/LocalTime.h"

#include <mutex>

namespace {

std::mutex g_fixedMutex;
std::optional<LocalTime> g_fixed;

}  // namespace

LocalTime GetLocalTime() {
    {
        const std::lock_guard lock(g_fixedMutex);
        if (g_fixed) {
            return *g_fixed;
        }
    }
    return SystemLocalTime();
}

void SetLocalTimeForTesting(std::optional<LocalTime> fixed) {
    const std::lock_guard lock(g_fixedMutex);
    g_fixed = fixed;
}
