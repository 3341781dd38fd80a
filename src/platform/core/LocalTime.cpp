// The test hook in front of the system's clock; the folder of the system's
// own (posix/ or win32/) supplies the clock.
#include "platform/core/LocalTime.h"

#include <mutex>

#include "SystemClock.h"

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
