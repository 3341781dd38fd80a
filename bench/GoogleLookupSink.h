// A lookup's sink for the RDAP benchmarks: takes the lines and notes when
// the "Finished!" box would come up, by which time the answer is whole on
// screen.
#pragma once

#include <chrono>
#include <mutex>
#include <string_view>

#include "whois/LookupJob.h"

class GoogleLookupSink : public LookupSink {
  public:
    using Clock = std::chrono::steady_clock;

    bool Append(std::string_view line) override {
        const std::lock_guard lock(m_mutex);
        m_sawRegistrar = m_sawRegistrar || line.find(kRegistrarBanner) != std::string_view::npos;
        return true;
    }
    bool SetIdle() override { return true; }
    bool ShowFinished() override {
        const std::lock_guard lock(m_mutex);
        m_finished = Clock::now();
        m_didFinish = true;
        return true;
    }
    bool IsCanceled() const override { return false; }

    // Seconds from start to the finished answer; negative when the lookup
    // did not end with the registrar's record of google.com.
    double SecondsFrom(Clock::time_point start) const {
        const std::lock_guard lock(m_mutex);
        if (!m_didFinish || !m_sawRegistrar) {
            return -1;
        }
        return std::chrono::duration<double>(m_finished - start).count();
    }

  private:
    static constexpr char kRegistrarBanner[] =
        "\tResult from server: https://rdap.markmonitor.com/rdap/domain/GOOGLE.COM";

    mutable std::mutex m_mutex;
    bool m_sawRegistrar = false;
    bool m_didFinish = false;
    Clock::time_point m_finished;
};
