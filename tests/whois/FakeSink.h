// The window as a lookup sees it, recorded: every call in order, and the
// transcript exactly as the output box would hold it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "whois/LookupJob.h"

class FakeSink : public LookupSink {
  public:
    // What the sink records for the two calls that are not lines.
    static constexpr const char* kIdle = "<idle>";
    static constexpr const char* kFinished = "<finished>";

    bool Append(std::string_view narrowLine) override {
        std::function<void(const std::string&)> hook;
        bool accepted = false;
        {
            const std::lock_guard lock(m_mutex);
            accepted = Record(std::string(narrowLine));
            if (accepted) {
                m_transcript.append(narrowLine).append("\r\n");
            }
            hook = m_onAppend;
        }
        if (accepted && hook) {
            hook(std::string(narrowLine));
        }
        return accepted;
    }
    bool SetIdle() override {
        const std::lock_guard lock(m_mutex);
        const bool accepted = Record(kIdle);
        m_changed.notify_all();
        return accepted;
    }
    bool ShowFinished() override {
        const std::lock_guard lock(m_mutex);
        return Record(kFinished);
    }
    bool IsCanceled() const override { return canceled.load(); }
    // Kept aside, not among the calls: the transcript stays as the box has it.
    bool KeepRdapAnswer(const RdapAnswer& answer) override {
        const std::lock_guard lock(m_mutex);
        m_answers.push_back(answer);
        return true;
    }
    std::vector<RdapAnswer> Answers() const {
        const std::lock_guard lock(m_mutex);
        return m_answers;
    }

    // Runs on the worker's thread after each accepted line, outside the lock.
    void OnAppend(std::function<void(const std::string&)> hook) {
        const std::lock_guard lock(m_mutex);
        m_onAppend = std::move(hook);
    }

    // From the (n+1)th call on, every call is refused, like a window that has
    // closed or moved on to a newer lookup.
    void AcceptOnly(std::size_t n) {
        const std::lock_guard lock(m_mutex);
        m_acceptLimit = n;
    }

    std::vector<std::string> Calls() const {
        const std::lock_guard lock(m_mutex);
        return m_calls;
    }
    std::string Transcript() const {
        const std::lock_guard lock(m_mutex);
        return m_transcript;
    }
    bool WaitForIdle(std::chrono::milliseconds timeout) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout,
                                  [&] { return !m_calls.empty() && m_calls.back() == kIdle; });
    }

    std::atomic<bool> canceled{false};

  private:
    bool Record(std::string call) {
        m_calls.push_back(std::move(call));
        return m_calls.size() <= m_acceptLimit;
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_calls;
    std::string m_transcript;
    std::size_t m_acceptLimit = static_cast<std::size_t>(-1);
    std::function<void(const std::string&)> m_onAppend;
    std::vector<RdapAnswer> m_answers;
};
