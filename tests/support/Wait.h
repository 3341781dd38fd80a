// Waits on a condition with a deadline, for tests that have no event loop to
// run meanwhile. A wait that runs out fails the test with what it waited for,
// so a condition that never comes costs seconds, not the ctest time-out.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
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

// A guard against a hang: a call that should return at once and waits
// instead fails the test rather than blocking the run.
template <class T>
bool Within10s(std::future<T>& result) {
    return result.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

// Runs work on a thread of its own and says when it has ended, so that the
// test's thread can keep a window's loop turning until then. Joined on
// destruction.
class Worker {
  public:
    explicit Worker(std::function<void()> work)
        : m_thread([this, work = std::move(work)] {
              work();
              m_done = true;
          }) {}
    ~Worker() {
        if (m_thread.joinable()) m_thread.join();
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    bool Done() const { return m_done; }

  private:
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};
