// The wrap counting behind the GetTickCount64 of Windows XP
// (TickCount64.cpp), apart from the system so that a test can drive it with
// a counter and a yield of its own, on any system.
#pragma once

#include <atomic>
#include <cstdint>

namespace tarnby_xp {

// Widens a 32-bit millisecond counter, which wraps every 49.7 days, to 64
// bits. A wrap is seen when a reading is lower than the one before, so two
// readings must come less than 49.7 days apart, which every timed wait of the
// program does (it reads the clock on entry and on each wake-up).
//
// The counter is read inside the lock: a reading taken before it and counted
// after a later one would look like a wrap, or hide one. The lock is a spin on
// one flag, as the section is a handful of instructions; a waiter yields its
// time slice between tries, so that the holder runs even on one processor.
// Constant-initialized, so the shim works before any constructor has run.
class TickWidener {
  public:
    // ReadCounter: std::uint32_t(), the 32-bit counter. Yield: void(), called
    // while another thread holds the lock.
    template <class ReadCounter, class Yield>
    std::uint64_t Widen(ReadCounter readCounter, Yield yield) {
        while (busy_.test_and_set(std::memory_order_acquire)) {
            yield();
        }
        const std::uint32_t now = readCounter();
        if (now < last_) {
            ++wraps_;
        }
        last_ = now;
        const std::uint64_t ticks = (std::uint64_t{wraps_} << 32) | now;
        busy_.clear(std::memory_order_release);
        return ticks;
    }

  private:
    std::atomic_flag busy_;  // clear from the start (C++20)
    std::uint32_t last_ = 0;
    std::uint32_t wraps_ = 0;
};

}  // namespace tarnby_xp
