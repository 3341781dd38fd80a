// Waits on a condition with a deadline, for tests that have no event loop to
// run meanwhile. A wait that runs out fails the test with what it waited for,
// so a condition that never comes costs seconds, not the ctest time-out.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

inline constexpr std::chrono::milliseconds kWaitDeadline{10000};

// True as soon as `condition` holds; after `deadline` a failure naming
// `what` and false. The condition is looked at every few milliseconds.
inline testing::AssertionResult WaitUntil(const std::string& what,
                                          const std::function<bool()>& condition,
                                          std::chrono::milliseconds deadline = kWaitDeadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return testing::AssertionFailure()
                   << "waited " << deadline.count() << " ms for " << what << "; it never came";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return testing::AssertionSuccess();
}
