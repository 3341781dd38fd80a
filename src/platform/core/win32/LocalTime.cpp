#include "platform/core/LocalTime.h"

#include <windows.h>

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
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return LocalTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

void SetLocalTimeForTesting(std::optional<LocalTime> fixed) {
    const std::lock_guard lock(g_fixedMutex);
    g_fixed = fixed;
}
