// Fixes the time RDAP dates are compared with for one test, and gives the
// system clock back after it.
#pragma once

#include <cstdint>

#include "whois/rdap/RdapClock.h"

class RdapClockScope {
  public:
    explicit RdapClockScope(std::int64_t secondsSinceEpoch) {
        SetRdapClockForTesting(secondsSinceEpoch);
    }
    ~RdapClockScope() { SetRdapClockForTesting(std::nullopt); }
    RdapClockScope(const RdapClockScope&) = delete;
    RdapClockScope& operator=(const RdapClockScope&) = delete;
};

// 2026-12-16 00:00:00 UTC: the day the golden files were read. Of their
// domains, example.cz (2019) and airport.fr (2023) have expired by then and
// google.com (2028) has not.
inline constexpr std::int64_t kGoldenDay = 1797379200;
