// The system's wall clock for the shared LocalTime.cpp.
#pragma once

#include <ctime>

#include "platform/core/LocalTime.h"

inline LocalTime SystemLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    // The reentrant form: std::localtime hands every thread one shared result.
    localtime_r(&now, &parts);
    return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                     parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}
