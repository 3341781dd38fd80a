// The wall-clock time of the machine's time zone, as the save prompt names
// its files with it.
#pragma once

#include <optional>

struct LocalTime {
    int year = 0;    // four digits, e.g. 2024
    int month = 0;   // 1 to 12
    int day = 0;     // 1 to 31
    int hour = 0;    // 0 to 23
    int minute = 0;  // 0 to 59
    int second = 0;  // 0 to 60 (a leap second)
};

// The local time now, to the second.
LocalTime GetLocalTime();

// Test hook: while set, GetLocalTime returns this time instead of the clock's.
void SetLocalTimeForTesting(std::optional<LocalTime> fixed);
