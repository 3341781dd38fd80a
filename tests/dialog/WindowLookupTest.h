// The main window wired to loopback whois servers, for the behaviour suite's
// lookups: started and stopped through the window's own controls, the worker
// a real one, what the box shows read back in the code page, as Copy and
// Save write it.
#pragma once

#include <settings/BuildSettings.h>

#include <memory>
#include <string>

#include "BehaviourTest.h"
#include "FakeWhoisServer.h"
#include "LoopbackRoutes.h"
#include "WindowTranscript.h"
#include "platform/core/CodePage.h"
#include "platform/core/Thread.h"
#include "res/resource.h"
#include "ui/TarnbyDlg.h"

class WindowLookupTest : public BehaviourTest {
  protected:
    WindowLookupTest() {
        UseSeams({});
        // Port 43 only: these servers are all there is.
        dlg->SetRdapForTesting(false);
    }

    // The lookups' seams, with the routes as their resolver unless the
    // seams bring one.
    void UseSeams(ExchangeSeams seams) {
        if (!seams.resolve) seams.resolve = routes.Resolver();
        dlg->SetExchangeSeamsForTesting(std::move(seams));
    }

    void TypeQuery(const std::wstring& text) { dlg->SetDlgItemText(IDC_EDIT_QUERY, text); }

    void Check(int id, bool checked) {
        dlg->CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED);
    }

    std::wstring BoxText() const { return dlg->GetDlgItemText(IDC_EDIT_RESULT); }
    // The box's text in the code page, as Copy puts it on the clipboard.
    std::string Transcript() const { return WideToNarrow(BoxText()); }

    testing::AssertionResult WaitForIdle() {
        return driver().WaitFor("the window to go idle", [&] { return !dlg->IsBusy(); });
    }

    testing::AssertionResult WaitForTranscript(const std::string& expected) {
        std::string shown;
        testing::AssertionResult came = driver().WaitFor("the transcript", [&] {
            shown = Transcript();
            return shown == expected;
        });
        if (!came) {
            came << "\n  expected: " << testing::PrintToString(expected)
                 << "\n  shown:    " << testing::PrintToString(shown);
        }
        return came;
    }

    // Keeps the worker of the next lookup from starting, so that the test
    // can act first; StartHeldWorker() then starts it.
    void HoldNextWorker() {
        dlg->SetThreadStarterForTesting([this](unsigned (*proc)(void*), void* param) {
            m_heldProc = proc;
            m_heldParam = param;
            return true;
        });
    }

    testing::AssertionResult StartHeldWorker() {
        if (!m_heldProc) return testing::AssertionFailure() << "no worker was held";
        if (!BeginThread(m_heldProc, m_heldParam)) {
            return testing::AssertionFailure() << "the held worker did not start";
        }
        return testing::AssertionSuccess();
    }

    LoopbackRoutes routes;
    std::unique_ptr<CTarnbyDlg> dlg = std::make_unique<CTarnbyDlg>();

  private:
    unsigned (*m_heldProc)(void*) = nullptr;
    void* m_heldParam = nullptr;
};
