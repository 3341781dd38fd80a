// The system's wall clock for the shared LocalTime.cpp.
#pragma once

#include <windows.h>

#include "platform/core/LocalTime.h"

inline LocalTime SystemLocalTime() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return LocalTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}
