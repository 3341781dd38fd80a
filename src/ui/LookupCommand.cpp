// The Whois/Stop button: reading the lookup form, then starting a lookup on a
// thread of its own or stopping the one that runs.
#include <memory>
#include <string>

#include "platform/core/CodePage.h"
#include "platform/core/IdnToAscii.h"
#include "platform/core/Thread.h"
#include "res/resource.h"
#include "ui/CleanQuery.h"
#include "ui/LookupSession.h"
#include "ui/TarnbyDlg.h"
#include "ui/TrimText.h"
#include "whois/LookupJob.h"
#include "whois/QueryType.h"
#include "whois/StopSignal.h"

namespace {

// Domain and name server queries that hold letters outside ASCII go on the
// wire as their A-labels. Converted from the wide text: the narrow form may
// already have lost letters its code page lacks. False, with the reason in
// the box, when the name has no ASCII form.
bool ToAsciiName(int queryType, const std::wstring& query, std::string& ascii, std::string& forms,
                 std::string& problem) {
    forms.clear();
    if ((queryType != QueryType::Domain && queryType != QueryType::NameServer) ||
        !HasNonAsciiCharacter(query)) {
        return true;
    }
    const IdnConversion idn = DomainToAscii(query);
    if (idn.outcome != IdnOutcome::Converted) {
        problem = "Cannot convert " + WideToNarrow(query) + " to an ASCII name: " + idn.reason;
        return false;
    }
    forms = "Query: " + idn.ascii + " (" + WideToNarrow(query) + ")";
    ascii = idn.ascii;
    return true;
}

struct QueryKindButton {
    int id;
    int queryType;
};

// In the order they are tested: the form's order, not the codes'.
constexpr QueryKindButton kQueryKindButtons[] = {
    {IDC_RADIO_DOMAIN, QueryType::Domain},
    {IDC_RADIO_REGISTRAR, QueryType::Registrar},
    {IDC_RADIO_NAMESERVER, QueryType::NameServer},
    {IDC_RADIO_IP, QueryType::Ip},
    {IDC_RADIO_RAW, QueryType::Raw},
};

}  // namespace

bool CTarnbyDlg::ReadLookupForm() {
    const std::wstring query = TrimText(GetDlgItemText(IDC_EDIT_QUERY));
    if (query.empty()) {
        AppendOutput("Empty query string!");
        SetBusy(false);
        FocusQuery();
        return false;
    }
    m_strQuery = WideToNarrow(query);

    m_nQueryType = QueryType::Unknown;
    for (const QueryKindButton& button : kQueryKindButtons) {
        if (IsDlgButtonChecked(button.id) == BST_CHECKED) {
            m_nQueryType = button.queryType;
            break;
        }
    }
    if (m_nQueryType == QueryType::Unknown) {
        // "Unkown" is the text users have always seen; kept on purpose.
        AppendOutput("Unkown query type: %d\n", m_nQueryType);
        SetBusy(false);
        FocusQuery();
        return false;
    }

    // A pasted address gives up its host, invisible characters go.
    const CleanedQuery cleaned = CleanQuery(m_nQueryType, query);
    if (cleaned.query.empty()) {
        AppendOutput("Empty query string!");
        SetBusy(false);
        FocusQuery();
        return false;
    }
    m_strQuery = WideToNarrow(cleaned.query);
    m_strQueryNote = WideToNarrow(cleaned.note);

    std::string problem;
    if (!ToAsciiName(m_nQueryType, cleaned.query, m_strQuery, m_strQueryForms, problem)) {
        // The name the problem names came from the cleaning.
        if (!m_strQueryNote.empty()) AppendOutput("%s", m_strQueryNote.c_str());
        AppendOutput("%s", problem.c_str());
        SetBusy(false);
        FocusQuery();
        return false;
    }

    m_bRecursive = IsDlgButtonChecked(IDC_CHECK_RECURSE) == BST_CHECKED ? 1 : 0;
    // The field holds "default server" while no server is specified.
    m_strServer = WideToNarrow(TrimText(GetDlgItemText(IDC_COMBO_SERVER)));
    return true;
}

void CTarnbyDlg::OnBnClickedWhois() {
    // Stop and Auto Clear act on the box with every line handed over in it.
    FlushOutput();
    if (IsDlgButtonChecked(IDC_CHECK_AUTOCLEAR) == BST_CHECKED) OnBnClickedClear();
    if (!ReadLookupForm()) return;

    if (!m_stopSignal.IsOpen()) m_stopSignal = NamedEvent::CreateOrOpen(StopSignalName());

    if (IsBusy()) {
        // Idle at once; the worker meets the signal at its next test.
        SetBusy(false);
        m_stopSignal.Set();
        if (m_pLookup) m_pLookup->Cancel();
        return;
    }
    m_stopSignal.Reset();
    SetBusy(true);
    if (!m_strQueryNote.empty()) AppendOutput("%s", m_strQueryNote.c_str());
    if (!m_strQueryForms.empty()) AppendOutput("%s", m_strQueryForms.c_str());
    StartLookup();
}

void CTarnbyDlg::StartLookup() {
    if (m_pLookup) m_pLookup->Supersede();
    ++m_nLookupGeneration;
    m_pLookup = std::make_shared<LookupSession>(*this, m_nLookupGeneration, m_queuedLines);
    // The worker gets a request of its own: a later click rewrites the
    // members, never what a running lookup reads.
    auto job = std::make_unique<LookupJob>(
        LookupJob{LookupRequest{m_strQuery, m_nQueryType, m_strServer, m_bRecursive, m_bMayUseRdap},
                  m_pLookup, m_lookupSeams});
    const bool started = m_startThread ? m_startThread(&LookupWorker, job.get())
                                       : BeginThread(&LookupWorker, job.get());
    if (started) {
        job.release();  // the worker owns it now
        return;
    }
    MessageBox(L"Could not start the lookup.");
    SetBusy(false);
}
