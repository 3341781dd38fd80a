// The main window wired to loopback whois servers: lookups started by its
// own buttons, their transcript read back through Copy.
#pragma once

#include <settings/BuildSettings.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FakeWhoisServer.h"
#include "LoopbackRoutes.h"
#include "TarnbyDlgFixture.h"
#include "Wait.h"
#include "WindowTranscript.h"
#include "platform/dialog/Clipboard.h"
#include "platform/qt/DialogWidgets.h"

class LookupTest : public TarnbyDlgTest {
  protected:
    void SetUp() override {
        TarnbyDlgTest::SetUp();
        ExchangeSeams seams;
        seams.resolve = routes.Resolver();
        dlg->SetExchangeSeamsForTesting(seams);
        // Port 43 only: these servers are all there is.
        dlg->SetRdapForTesting(false);
    }

    QAbstractButton* Button(int id) const {
        return qobject_cast<QAbstractButton*>(DialogItemWidget(*dlg, id));
    }

    void TypeQuery(const QString& text) {
        auto* field = qobject_cast<QLineEdit*>(DialogItemWidget(*dlg, IDC_EDIT_QUERY));
        field->setText(text);
    }

    void Check(int id, bool checked) {
        dlg->CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED);
    }

    // The box's text as the Copy button puts it on the clipboard.
    std::string CopiedTranscript() {
        Click(*dlg, IDC_BUTTON_COPY);
        return GetClipboardText();
    }

    std::wstring BoxText() const { return dlg->GetDlgItemText(IDC_EDIT_RESULT); }

    testing::AssertionResult WaitForIdle() {
        return WaitFor("the window to go idle", [&] { return !dlg->IsBusy(); });
    }

    // Runs the window's queued calls one at a time until the box holds
    // `lines` appended lines and the worker waits on its next call: the
    // worker is held at a known point, between two of its calls. The event
    // loop must not run meanwhile, or it would carry out the held call.
    testing::AssertionResult HoldWorkerAfterLines(std::size_t lines) {
        for (;;) {
            const testing::AssertionResult queued =
                WaitUntil("the worker's next call to the window after " +
                              std::to_string(CountLines(BoxText())) + " line(s)",
                          [&] { return PendingWindowCalls(*dlg) != 0; });
            if (!queued) return queued;
            const std::size_t count = CountLines(BoxText());
            if (count >= lines) {
                if (count == lines) return testing::AssertionSuccess();
                return testing::AssertionFailure()
                       << "the box holds " << count << " lines, not " << lines;
            }
            // Exactly one call is queued: the worker waits for it.
            QCoreApplication::sendPostedEvents();
        }
    }

    static std::size_t CountLines(const std::wstring& text) {
        std::size_t count = 0;
        for (std::size_t at = text.find(L"\r\n"); at != std::wstring::npos;
             at = text.find(L"\r\n", at + 2)) {
            ++count;
        }
        return count;
    }

    LoopbackRoutes routes;
};
