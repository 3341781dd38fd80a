// The local time: the system's clock, and the test time that stands in for it.
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/LocalTime.h"

namespace {

// Clears the test time even when an assertion ends the test early.
struct ClearTestTime {
    ~ClearTestTime() { SetLocalTimeForTesting(std::nullopt); }
};

bool SameTime(const LocalTime& a, const LocalTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second;
}

TEST(LocalTime, ClockGivesEveryFieldInItsRange) {
    const LocalTime now = GetLocalTime();
    EXPECT_GE(now.year, 2024);
    EXPECT_LE(now.year, 2200);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
    EXPECT_GE(now.hour, 0);
    EXPECT_LE(now.hour, 23);
    EXPECT_GE(now.minute, 0);
    EXPECT_LE(now.minute, 59);
    EXPECT_GE(now.second, 0);
    EXPECT_LE(now.second, 60);
}

TEST(LocalTime, TestTimeStandsInForTheClockUntilCleared) {
    const ClearTestTime clear;
    const LocalTime fixed{1999, 12, 31, 23, 59, 58};
    SetLocalTimeForTesting(fixed);
    EXPECT_TRUE(SameTime(GetLocalTime(), fixed));
    SetLocalTimeForTesting(std::nullopt);
    EXPECT_NE(GetLocalTime().year, 1999);
}

// A test sets its time while a worker of the program reads the clock; run
// under ThreadSanitizer this checks the hook's locking.
TEST(LocalTime, TestTimeChangesWhileAnotherThreadReads) {
    const ClearTestTime clear;
    std::thread reader([] {
        for (int i = 0; i < 2000; ++i) {
            const LocalTime now = GetLocalTime();
            ASSERT_TRUE(now.year == 2001 || now.year >= 2024) << now.year;
        }
    });
    for (int i = 0; i < 2000; ++i) {
        SetLocalTimeForTesting(LocalTime{2001, 1, 1, 0, 0, 0});
        SetLocalTimeForTesting(std::nullopt);
    }
    reader.join();
}

}  // namespace
