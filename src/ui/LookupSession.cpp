#include "ui/LookupSession.h"

#include <memory>

#include "ui/TarnbyDlg.h"

LookupSession::LookupSession(CTarnbyDlg& dlg, unsigned generation, std::size_t queuedLines)
    : m_dlg(&dlg),
      m_link(dlg.GetWindowLink()),
      m_generation(generation),
      m_queuedLines(queuedLines < 1 ? 1 : queuedLines) {}

bool LookupSession::Append(std::string_view narrowLine) {
    bool first = false;
    bool full = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_superseded) return false;
        first = m_ends.empty();
        m_bytes.append(narrowLine);
        m_ends.push_back(m_bytes.size());
        full = m_ends.size() >= m_queuedLines;
    }
    if (full) return Deliver();
    if (!first) return m_link.IsAlive();
    // One wake-up for the lines from here until the window takes them. It
    // may find the session gone, or the queue taken by a button meanwhile.
    return m_link.Post([weak = weak_from_this()] {
        if (const std::shared_ptr<LookupSession> session = weak.lock()) session->ShowQueuedLines();
    });
}

bool LookupSession::Deliver() {
    bool current = false;
    const bool ran = m_link.Run([&] {
        current = m_dlg->IsCurrentLookup(m_generation);
        ShowQueuedLines();
    });
    return ran && current;
}

void LookupSession::ShowQueuedLines() {
    if (m_dlg->IsCurrentLookup(m_generation)) m_dlg->AppendQueuedLines(*this);
}

void LookupSession::Supersede() {
    std::lock_guard lock(m_mutex);
    m_superseded = true;
    m_bytes.clear();
    m_bytes.shrink_to_fit();
    m_ends.clear();
    m_ends.shrink_to_fit();
}

bool LookupSession::TakeLines(std::string& bytes, std::vector<std::size_t>& ends) {
    std::lock_guard lock(m_mutex);
    if (m_ends.empty()) return false;
    // Swapped, not copied: the queue starts again with no room of its own,
    // and the room the window takes is given back when it is done with it.
    bytes.clear();
    ends.clear();
    bytes.swap(m_bytes);
    ends.swap(m_ends);
    return true;
}

bool LookupSession::KeepRdapAnswer(const RdapAnswer& answer) {
    bool kept = false;
    const bool ran = m_link.Run([&] {
        if (!m_dlg->IsCurrentLookup(m_generation)) return;
        m_dlg->m_rdapAnswers.push_back(answer);
        kept = true;
    });
    return ran && kept;
}

bool LookupSession::SetIdle() {
    bool idled = false;
    const bool ran = m_link.Run([&] {
        if (!m_dlg->IsCurrentLookup(m_generation)) return;
        ShowQueuedLines();
        m_dlg->SetBusy(false);
        idled = true;
    });
    return ran && idled;
}

bool LookupSession::ShowFinished() {
    // The box runs a nested loop in which the window may close; the step then
    // outlives this call, so it owns everything it uses.
    auto closedByUser = std::make_shared<bool>(false);
    const bool ran = m_link.Run([self = shared_from_this(), closedByUser] {
        if (!self->m_dlg->IsCurrentLookup(self->m_generation)) return;
        // The box comes after the last line is in.
        self->ShowQueuedLines();
        *closedByUser = self->m_dlg->MessageBox(L"Finished!");
    });
    return ran && *closedByUser;
}
