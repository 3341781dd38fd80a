// The window as one lookup sees it. Each lookup the Whois command starts gets
// a session of its own, numbered; the session writes into the window only
// while its lookup is the latest one, so a stopped lookup that is still
// ending never mixes its lines into those of the lookup after it.
//
// Lines are not carried to the window one round trip each. The worker puts
// them in the session's queue and goes on; the first line into an empty
// queue asks the window's thread to take the queue, which it does on its
// next turn, all lines at once, with one append and one scroll of the box.
// Everything else the worker asks of the window (idle, "Finished!"), and
// every button of the box, first takes what is queued, so each of them sees
// the box as it would be had the lines come one by one.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialog/WindowLink.h"
#include "whois/LookupJob.h"

class CTarnbyDlg;

// Always held by a shared_ptr: the window's wake-up keeps a weak one.
class LookupSession final : public LookupSink, public std::enable_shared_from_this<LookupSession> {
  public:
    // At most this many lines wait in the queue: a worker that is further
    // ahead of the window waits until the window has taken them. Bounds the
    // queue against a window that is held (a box open, a slow machine).
    static constexpr std::size_t kMaxQueuedLines = 4096;

    // queuedLines: the most lines that wait before the worker waits for the
    // window; 1 carries each line in a round trip of its own.
    LookupSession(CTarnbyDlg& dlg, unsigned generation, std::size_t queuedLines = kMaxQueuedLines);

    // Worker's thread. Each does nothing (returning false) once the window
    // is gone or a newer lookup has started. Append returns once the line is
    // queued; the others run on the window's thread as one step, after the
    // queued lines are in the box.
    bool Append(std::string_view narrowLine) override;
    bool SetIdle() override;
    // The window stays busy while the box is open.
    bool ShowFinished() override;
    bool KeepRdapAnswer(const RdapAnswer& answer) override;

    // Any thread.
    bool IsCanceled() const override { return m_canceled.load(); }
    // The user stopped this lookup; it stays stopped whatever happens to the
    // shared stop signal afterwards.
    void Cancel() { m_canceled.store(true); }

    // Window's thread. A newer lookup has started: this one's lines, queued
    // or not, never reach the box.
    void Supersede();
    // Window's thread: the queued lines into the box, while this is the
    // window's latest lookup.
    void ShowQueuedLines();
    // Window's thread: moves the queued lines out, each line's text in bytes
    // up to its end in ends. False when none wait.
    bool TakeLines(std::string& bytes, std::vector<std::size_t>& ends);

  private:
    // Worker's thread: waits until the window has taken the queue.
    bool Deliver();

    // Reached only inside steps on the window's thread, where the link
    // vouches that the window, and so the dialog, still exists.
    CTarnbyDlg* const m_dlg;
    const WindowLink m_link;
    const unsigned m_generation;
    const std::size_t m_queuedLines;
    std::atomic<bool> m_canceled{false};

    std::mutex m_mutex;
    bool m_superseded = false;
    // The queued lines, end to end, and where each ends.
    std::string m_bytes;
    std::vector<std::size_t> m_ends;
};
