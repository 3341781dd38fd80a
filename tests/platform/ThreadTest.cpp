/*
 * Checks that BeginThread runs a procedure on another thread and that a forced failure starts
 * none. The Handoff on the test's stack carries the result back: RecordRun fills it under the
 * mutex, and the test reads it under the same mutex.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/core/Thread.h"

namespace {

struct Handoff {
    std::mutex mutex;
    std::condition_variable done;
    bool ran = false;
    std::thread::id runner;
};

unsigned RecordRun(void* param) {
    auto* handoff = static_cast<Handoff*>(param);
    const std::lock_guard lock(handoff->mutex);
    handoff->ran = true;
    handoff->runner = std::this_thread::get_id();
    // Notified with the mutex still held, so the waiting test cannot return and destroy the
    // Handoff during this call.
    handoff->done.notify_all();
    return 0;
}

TEST(BeginThread, RunsTheProcedureWithItsParameterOnAnotherThread) {
    Handoff handoff;
    ASSERT_TRUE(BeginThread(&RecordRun, &handoff));
    std::unique_lock lock(handoff.mutex);
    ASSERT_TRUE(handoff.done.wait_for(lock, std::chrono::seconds(10), [&] { return handoff.ran; }));
    EXPECT_NE(handoff.runner, std::this_thread::get_id());
}

TEST(BeginThread, FailureHookStartsNothing) {
    Handoff handoff;
    SetBeginThreadFailsForTesting(true);
    const bool started = BeginThread(&RecordRun, &handoff);
    SetBeginThreadFailsForTesting(false);
    EXPECT_FALSE(started);
    // The parameter stays the caller's: nothing else holds it.
    const std::lock_guard lock(handoff.mutex);
    EXPECT_FALSE(handoff.ran);
}

}  // namespace
