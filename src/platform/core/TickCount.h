// A millisecond counter for time limits: 32 bits that wrap, as the limits are
// written against a counter that wraps every 49.7 days.
#pragma once

#include <cstdint>

// Milliseconds since an arbitrary fixed point, from the monotonic clock, cut
// to 32 bits. Never goes back when the wall clock is set.
std::uint32_t GetTickCount32();

// Milliseconds from start to now, correct across a wrap of the counter as long
// as less than 49.7 days lie between them.
constexpr std::uint32_t TicksBetween(std::uint32_t start, std::uint32_t now) {
    return now - start;
}
