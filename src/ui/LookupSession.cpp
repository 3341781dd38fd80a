#include "ui/LookupSession.h"

#include <memory>

#include "ui/TarnbyDlg.h"

LookupSession::LookupSession(CTarnbyDlg& dlg, unsigned generation)
    : m_dlg(&dlg), m_link(dlg.GetWindowLink()), m_generation(generation) {}

bool LookupSession::Append(std::string_view narrowLine) {
    // One step: no Clear and no other append falls between the test and the
    // write.
    bool appended = false;
    const bool ran = m_link.Run([&] {
        if (m_dlg->IsCurrentLookup(m_generation)) appended = m_dlg->AppendNarrowLine(narrowLine);
    });
    return ran && appended;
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
        m_dlg->SetBusy(false);
        idled = true;
    });
    return ran && idled;
}

bool LookupSession::ShowFinished() {
    // The box runs a nested loop in which the window may close; the step then
    // outlives this call, so it owns everything it uses.
    auto closedByUser = std::make_shared<bool>(false);
    CTarnbyDlg* dlg = m_dlg;
    const unsigned generation = m_generation;
    const bool ran = m_link.Run([dlg, generation, closedByUser] {
        if (dlg->IsCurrentLookup(generation)) *closedByUser = dlg->MessageBox(L"Finished!");
    });
    return ran && *closedByUser;
}
