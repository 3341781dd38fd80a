/*
 * Gives the current local time, or the fixed time a test has set, which a mutex guards so that
 * threads may read and change it.
 */
#include "platform/core/LocalTime.h"

#include <ctime>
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
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    // The reentrant form: std::localtime hands every thread one shared result.
    localtime_r(&now, &parts);
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become 2024 and 1.
    return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                     parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

void SetLocalTimeForTesting(std::optional<LocalTime> fixed) {
    const std::lock_guard lock(g_fixedMutex);
    g_fixed = fixed;
}
