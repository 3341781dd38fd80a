// Stand-ins for the millisecond counter a lookup reads through its tick seam,
// so that a test lets the 8-second limit pass in a few reads instead of
// waiting for it. Each clock may be read from the worker's thread while the
// test holds a copy, hence the atomic counters.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

// Moves on by `step` each time it is read, starting at `step`.
inline std::function<std::uint32_t()> SteppingClock(std::uint32_t step) {
    auto now = std::make_shared<std::atomic<std::uint32_t>>(0);
    return [now, step] { return now->fetch_add(step) + step; };
}

// Reads `start` the first time and `later` ever after: the receive phase
// starts its limit at its first reading, so the limit is `later - start` past
// at the first attempt that finds nothing.
inline std::function<std::uint32_t()> JumpingClock(std::uint32_t start, std::uint32_t later) {
    auto reads = std::make_shared<std::atomic<int>>(0);
    return [reads, start, later] { return reads->fetch_add(1) == 0 ? start : later; };
}

// One counter for several lookups of a test, as the system's is one for the
// whole run: moves on by `step` at each read, and by what the test adds
// between lookups.
class SharedClock {
  public:
    explicit SharedClock(std::uint32_t step) : m_step(step) {}

    std::function<std::uint32_t()> Tick() const {
        return [now = m_now, step = m_step] { return now->fetch_add(step) + step; };
    }
    void Advance(std::uint32_t ms) { m_now->fetch_add(ms); }

  private:
    std::shared_ptr<std::atomic<std::uint32_t>> m_now =
        std::make_shared<std::atomic<std::uint32_t>>(0);
    std::uint32_t m_step;
};
