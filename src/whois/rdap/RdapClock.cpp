#include "whois/rdap/RdapClock.h"

#include <atomic>
#include <ctime>
#include <limits>

namespace {

// No real clock reads this value, so it stands for "not fixed".
constexpr std::int64_t kSystemClock = std::numeric_limits<std::int64_t>::min();

std::atomic<std::int64_t> g_fixedTime{kSystemClock};

}  // namespace

std::int64_t RdapNow() {
    const std::int64_t fixed = g_fixedTime.load(std::memory_order_relaxed);
    if (fixed != kSystemClock) {
        return fixed;
    }
    // The C library's clock: the same call on every system the program
    // starts on, Windows XP's included.
    return static_cast<std::int64_t>(std::time(nullptr));
}

void SetRdapClockForTesting(std::optional<std::int64_t> secondsSinceEpoch) {
    g_fixedTime.store(secondsSinceEpoch.value_or(kSystemClock), std::memory_order_relaxed);
}
