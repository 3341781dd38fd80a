// The window as one lookup sees it. Each lookup the Whois command starts gets
// a session of its own, numbered; the session writes into the window only
// while its lookup is the latest one, so a stopped lookup that is still
// ending never mixes its lines into those of the lookup after it.
#pragma once

#include <atomic>
#include <string_view>

#include "platform/dialog/WindowLink.h"
#include "whois/LookupJob.h"

class CTarnbyDlg;

class LookupSession final : public LookupSink {
  public:
    LookupSession(CTarnbyDlg& dlg, unsigned generation);

    // Worker's thread. Each runs on the window's thread as one step, and does
    // nothing (returning false) once the window is gone or a newer lookup has
    // started.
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

  private:
    // Reached only inside steps on the window's thread, where the link
    // vouches that the window, and so the dialog, still exists.
    CTarnbyDlg* const m_dlg;
    const WindowLink m_link;
    const unsigned m_generation;
    std::atomic<bool> m_canceled{false};
};
