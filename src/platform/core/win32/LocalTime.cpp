/*
 * Reads the system clock as local time, to whole seconds; the milliseconds are dropped.
 */
#include "platform/core/LocalTime.h"

#include <windows.h>

LocalTime SystemLocalTime() {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    return LocalTime{now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}
