// The whois servers whose port 43 timed out earlier in this run, where RDAP
// took over: for a while a lookup that would begin with one of them goes
// straight to RDAP instead of waiting on the same silence again. Only a
// time-out is noted; a refusal or a reset costs nothing to meet again.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// How long a time-out is remembered.
inline constexpr std::uint32_t kDroppedPortMemoryMs = 10 * 60 * 1000;

// Notes that host's port 43 timed out at tick (the lookup's millisecond
// counter). A later time-out of the same host starts the wait anew.
void RememberDroppedPort(const std::string& host, std::uint32_t tick);

// When host's port 43 timed out less than kDroppedPortMemoryMs before now,
// the line that says so: "whois.iana.org did not answer on port 43 at 10:02;
// asking RDAP", with the local time of the time-out. now is read only for a
// host that is remembered, so a lookup whose root never timed out reads its
// counter as before. Host names compare without regard to ASCII case. Safe
// from several threads.
std::optional<std::string> DroppedPortLine(const std::string& host,
                                           const std::function<std::uint32_t()>& now);

// Tests: forget every time-out.
void ForgetDroppedPortsForTesting();
