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
#include "ReplyLines.h"
#include "TarnbyDlgFixture.h"
#include "platform/dialog/Clipboard.h"
#include "platform/qt/DialogWidgets.h"

inline const std::string kRule(44, '#');
inline const std::string kRoot = kRootWhoisServer;
inline const std::string kRegistry = kRegistryWhoisServer;

// The four banner lines of one pass, as the box holds them.
inline std::string Banner(const std::string& server) {
    return "\r\n" + kRule + "\r\n\tResult from server: " + server + "\r\n" + kRule + "\r\n";
}

// A reply as the box holds it: one line per line feed-ended piece and the
// piece after, each followed by "\r\n".
inline std::string Shown(const std::string& reply) {
    std::string text;
    for (const std::string& line : ReplyLines(reply)) text += line + "\r\n";
    return text;
}

class LookupTest : public TarnbyDlgTest {
  protected:
    void SetUp() override {
        TarnbyDlgTest::SetUp();
        ExchangeSeams seams;
        seams.resolve = routes.Resolver();
        dlg->SetExchangeSeamsForTesting(seams);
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

    bool WaitForIdle() {
        return WaitFor([&] { return !dlg->IsBusy(); });
    }

    // Runs the window's queued calls one at a time until the box holds
    // `lines` appended lines and the worker waits on its next call: the
    // worker is held at a known point, between two of its calls.
    bool HoldWorkerAfterLines(std::size_t lines) {
        for (;;) {
            QElapsedTimer clock;
            clock.start();
            while (PendingWindowCalls(*dlg) == 0) {
                if (clock.elapsed() > 10000) return false;
                std::this_thread::yield();
            }
            const std::wstring text = BoxText();
            std::size_t count = 0;
            for (std::size_t at = text.find(L"\r\n"); at != std::wstring::npos;
                 at = text.find(L"\r\n", at + 2)) {
                ++count;
            }
            if (count >= lines) return count == lines;
            // Exactly one call is queued: the worker waits for it.
            QCoreApplication::sendPostedEvents();
        }
    }

    LoopbackRoutes routes;
};
