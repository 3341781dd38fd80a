// The time of day the RDAP rendering compares dates with (whether a domain
// has expired), with a seam that lets tests fix it.
#pragma once

#include <cstdint>
#include <optional>

// Seconds since 1970-01-01 00:00:00 UTC: the system clock's, or the time a
// test fixed.
std::int64_t RdapNow();

// While set, RdapNow returns this time on every thread; nullopt gives the
// system clock back.
void SetRdapClockForTesting(std::optional<std::int64_t> secondsSinceEpoch);
