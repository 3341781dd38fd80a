#include "whois/DroppedPorts.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/core/LocalTime.h"
#include "platform/core/TickCount.h"
#include "whois/AsciiText.h"

namespace {

struct DroppedPort {
    std::string host;
    std::uint32_t tick;
    std::string at;  // "10:02", the local time of the time-out
};

std::mutex g_mutex;
// A handful of hosts at most: the chains of one run begin at few servers.
std::vector<DroppedPort> g_dropped;  // guarded by g_mutex

std::string HourAndMinute(const LocalTime& time) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", time.hour % 100, time.minute % 100);
    return text;
}

std::vector<DroppedPort>::iterator Find(const std::string& host) {
    return std::find_if(g_dropped.begin(), g_dropped.end(), [&host](const DroppedPort& port) {
        return EqualsIgnoringAsciiCase(port.host, host);
    });
}

}  // namespace

void RememberDroppedPort(const std::string& host, std::uint32_t tick) {
    DroppedPort port{host, tick, HourAndMinute(GetLocalTime())};
    const std::lock_guard lock(g_mutex);
    const auto known = Find(host);
    if (known != g_dropped.end()) {
        *known = std::move(port);
    } else {
        g_dropped.push_back(std::move(port));
    }
}

std::optional<std::string> DroppedPortLine(const std::string& host,
                                           const std::function<std::uint32_t()>& now) {
    const std::lock_guard lock(g_mutex);
    const auto known = Find(host);
    if (known == g_dropped.end()) {
        return std::nullopt;
    }
    const std::uint32_t tick = now();
    // The counter wraps: a tick "before" the time-out reads as 49 days on,
    // which is past the memory too.
    if (TicksBetween(known->tick, tick) >= kDroppedPortMemoryMs) {
        g_dropped.erase(known);
        return std::nullopt;
    }
    return known->host + " did not answer on port 43 at " + known->at + "; asking RDAP";
}

void ForgetDroppedPortsForTesting() {
    const std::lock_guard lock(g_mutex);
    g_dropped.clear();
}
