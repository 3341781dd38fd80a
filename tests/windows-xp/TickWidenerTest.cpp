// The wrap counting of XP's GetTickCount64 (cmake/windows-xp/TickWidener.h),
// fed by a counter of the test's own: Windows XP is the only system that runs
// it for real, and its counter wraps after 49.7 days.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "TickWidener.h"

namespace {

constexpr std::uint64_t kWrap = std::uint64_t{1} << 32;

std::uint32_t Low32(std::uint64_t ticks) {
    return static_cast<std::uint32_t>(ticks);
}

// A yield that may not be needed: a single thread never waits.
void NoWaitExpected() {
    ADD_FAILURE() << "waited for a lock that nobody holds";
}

struct Readings {
    const char* name;
    std::vector<std::uint32_t> counter;
    std::vector<std::uint64_t> widened;
};

TEST(TickWidener, WidensEachReadingOfOneThread) {
    const Readings cases[] = {
        {"no wrap", {0, 5, 1000, 0x7FFFFFFF}, {0, 5, 1000, 0x7FFFFFFF}},
        {"a first reading near the top is no wrap",
         {0xFFFFFFFF, 0xFFFFFFFF},
         {0xFFFFFFFF, 0xFFFFFFFF}},
        {"equal readings are no wrap", {7, 7, 7}, {7, 7, 7}},
        {"the top then zero",
         {0xFFFFFFF0, 0xFFFFFFFF, 0, 3},
         {0xFFFFFFF0, 0xFFFFFFFF, kWrap, kWrap + 3}},
        {"one millisecond back is a whole wrap", {100, 99}, {100, kWrap + 99}},
        {"three wraps",
         {0xF0000000, 0x10, 0xF0000000, 0x20, 0x80000000, 0x5},
         {0xF0000000, kWrap + 0x10, kWrap + 0xF0000000, 2 * kWrap + 0x20, 2 * kWrap + 0x80000000,
          3 * kWrap + 0x5}},
    };
    for (const Readings& readings : cases) {
        SCOPED_TRACE(readings.name);
        tarnby_xp::TickWidener widener;
        for (std::size_t i = 0; i < readings.counter.size(); ++i) {
            SCOPED_TRACE(i);
            const std::uint32_t reading = readings.counter[i];
            EXPECT_EQ(widener.Widen([reading] { return reading; }, NoWaitExpected),
                      readings.widened[i]);
        }
    }
}

// A clock that has run for 200 days in steps of about 4.7 days, read at each
// step: every widened reading is the clock itself.
TEST(TickWidener, FollowsAClockAcrossSeveralWraps) {
    constexpr std::uint64_t kStep = 0x18000000 + 17;
    tarnby_xp::TickWidener widener;
    int wraps = 0;
    for (std::uint64_t clock = 0; clock < 4 * kWrap; clock += kStep) {
        const std::uint64_t widened =
            widener.Widen([clock] { return Low32(clock); }, NoWaitExpected);
        ASSERT_EQ(widened, clock);
        wraps = static_cast<int>(clock >> 32);
    }
    EXPECT_EQ(wraps, 3);
}

// Two threads read one clock that each reading moves on. Whichever thread
// reads, the widened value is the clock at its reading: a reading taken
// outside the lock, or a lock that lets both in, counts a wrap twice or
// misses one.
TEST(TickWidener, TwoThreadsAgreeWithTheClock) {
    constexpr std::uint64_t kStep = 0x10000000 + 3;  // a wrap every 16 readings
    constexpr int kReadingsPerThread = 20000;
    std::atomic<std::uint64_t> clock{0};
    tarnby_xp::TickWidener widener;
    std::atomic<int> mismatches{0};
    std::atomic<int> outOfOrder{0};
    auto reader = [&] {
        std::uint64_t previous = 0;
        for (int i = 0; i < kReadingsPerThread; ++i) {
            std::uint64_t truth = 0;
            const std::uint64_t widened = widener.Widen(
                [&] {
                    truth = clock.fetch_add(kStep) + kStep;
                    // The other thread's turn, while this one is between
                    // its reading and the count.
                    std::this_thread::yield();
                    return Low32(truth);
                },
                [] { std::this_thread::yield(); });
            mismatches += widened != truth;
            outOfOrder += widened <= previous;
            previous = widened;
        }
    };
    std::thread other(reader);
    reader();
    other.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(outOfOrder.load(), 0);
    EXPECT_GT(clock.load() >> 32, 2000u) << "the clock wrapped fewer times than meant";
}

// A thread that finds the lock held gives its time slice away through the
// yield it was handed (SwitchToThread in the shim), rather than spinning on:
// here the holder cannot finish until the waiter has yielded.
TEST(TickWidener, AWaiterYieldsUntilTheHolderIsDone) {
    tarnby_xp::TickWidener widener;
    std::atomic<bool> holding{false};
    std::atomic<int> yields{0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::uint64_t holderReading = 0;
    std::thread holder([&] {
        holderReading = widener.Widen(
            [&] {
                holding = true;
                while (yields == 0 && std::chrono::steady_clock::now() < deadline) {
                    std::this_thread::yield();
                }
                return std::uint32_t{0xFFFFFFFE};
            },
            NoWaitExpected);
    });
    while (!holding) {
        std::this_thread::yield();
    }
    const std::uint64_t waiterReading = widener.Widen([] { return std::uint32_t{1}; },
                                                      [&] {
                                                          ++yields;
                                                          std::this_thread::yield();
                                                      });
    holder.join();
    EXPECT_GT(yields.load(), 0);
    EXPECT_EQ(holderReading, 0xFFFFFFFEu);
    EXPECT_EQ(waiterReading, kWrap + 1) << "the waiter read before the holder was done";
}

}  // namespace
