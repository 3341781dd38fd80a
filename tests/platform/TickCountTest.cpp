/*
 * Checks the millisecond counter against a real sleep, and TicksBetween against fixed pairs of
 * readings, among them pairs where the 32-bit counter wraps to zero in between.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "CaseName.h"
#include "platform/core/TickCount.h"

namespace {

TEST(TickCount, CountsMillisecondsForward) {
    const std::uint32_t before = GetTickCount32();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::uint32_t elapsed = TicksBetween(before, GetTickCount32());
    EXPECT_GE(elapsed, 50u);
    EXPECT_LT(elapsed, 10000u);
}

struct Interval {
    const char* name;
    std::uint32_t start;
    std::uint32_t now;
    std::uint32_t elapsed;
};

class TickIntervals : public testing::TestWithParam<Interval> {};

TEST_P(TickIntervals, UnsignedDifference) {
    EXPECT_EQ(TicksBetween(GetParam().start, GetParam().now), GetParam().elapsed);
}

// AcrossTheWrap has 4096 ticks left before the counter wraps and 3904 after it; subtraction modulo
// 2^32 still gives 8000, where a signed or wider difference would come out negative.
INSTANTIATE_TEST_SUITE_P(TickCount, TickIntervals,
                         testing::Values(Interval{"Plain", 1000, 9000, 8000},
                                         Interval{"AcrossTheWrap", 0xFFFFF000u, 0x00000F40u, 8000},
                                         Interval{"EndOfRange", 0xFFFFFFFFu, 0x00000000u, 1},
                                         Interval{"Same", 42, 42, 0}),
                         CaseName());

}  // namespace
