// The main window: the lookup form, the output box and the product panel on
// one dialog. It speaks to its controls by identifier through the dialog
// framework and never sees the window toolkit.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FormatText.h"
#include "platform/core/NamedEvent.h"
#include "platform/dialog/DialogBase.h"
#include "platform/dialog/FindBox.h"
#include "whois/ExchangeSeams.h"
#include "whois/rdap/RdapEvidence.h"

class LookupSession;

class CTarnbyDlg : public CDialogBase {
  public:
    CTarnbyDlg();
    ~CTarnbyDlg() override;

    // Switches the form between idle (false) and busy (true). Any thread.
    void SetBusy(bool busy);
    // Applies the server rules; reset first unchecks "Specified Server".
    void RefreshServerControls(bool reset);

    bool IsBusy() const { return m_bBusy.load() != 0; }

    // Appends the formatted text and a line break to the output box. Any
    // thread. Callers pass a fixed format; outside text goes in through "%s".
    [[gnu::format(TARNBY_PRINTF_FORMAT, 2, 3)]] void AppendOutput(const char* format, ...);

    // Tests only: how the lookups started from now on reach their servers.
    void SetExchangeSeamsForTesting(ExchangeSeams seams) { m_lookupSeams = std::move(seams); }
    // Tests only: whether lookups may go on over RDAP. Tests that steer port
    // 43 alone turn it off, so a failure there never reaches for the real
    // RDAP services.
    void SetRdapForTesting(bool allowed) { m_bMayUseRdap = allowed; }
    // Tests only: how many lines a lookup may queue before its worker waits
    // for the window; 1 hands each line over in a round trip of its own, so
    // a test can hold the worker between two of its lines.
    void SetQueuedLinesForTesting(std::size_t lines) { m_queuedLines = lines; }
    // Tests only: starts the lookup threads instead of BeginThread, with its
    // contract, so a test can choose the moment a worker begins.
    using ThreadStarter = std::function<bool(unsigned (*proc)(void*), void* param)>;
    void SetThreadStarterForTesting(ThreadStarter starter) { m_startThread = std::move(starter); }

  protected:
    bool OnInitDialog() override;
    bool PreTranslateMessage(const DialogMessage& msg) override;
    const MessageMap* GetMessageMap() const override;
    void OnPaint(PaintContext& paint) override;

    void OnBnClickedSpecifiedServer();
    void OnBnClickedQueryType();
    void OnBnClickedGo();
    void OnBnClickedHelp();
    void OnBnClickedUpdate();
    void OnBnClickedQuickLaunch();
    void OnBnClickedWhois();
    void OnBnClickedClear();
    void OnBnClickedCopy();
    void OnBnClickedSave();

    bool ReadLookupForm();

    // Find in the transcript: Ctrl+F opens the find box; F3 and Shift+F3
    // go to the next and the previous match of what it last asked for.
    void OpenFind();
    void FindAgain(bool forward);

  private:
    friend class LookupSession;

    void FillServerList();
    void FillProductPanel();
    // One line of narrow text and "\r\n" at the end of the output box.
    bool AppendNarrowLine(std::string_view line);
    // Window's thread: the lines a lookup has queued, each with "\r\n", in
    // one append.
    void AppendQueuedLines(LookupSession& session);
    // Window's thread: what the latest lookup has queued goes into the box
    // now. Every action on the box does this first.
    void FlushOutput();
    void StartLookup();
    // The query box takes the keyboard focus with its text selected.
    void FocusQuery();
    // Window's thread: true while no lookup has started after this one.
    bool IsCurrentLookup(unsigned generation) const { return generation == m_nLookupGeneration; }

    IconHandle m_hIcon;
    // Written by the window's thread and by a lookup's thread at its end.
    std::atomic<int> m_bBusy{0};
    // The request of the last accepted form, narrow text in the locale's
    // code page.
    std::string m_strQuery;
    int m_nQueryType = 0;
    std::string m_strServer;
    int m_bRecursive = 0;
    // "Query: <ASCII form> (<name as typed>)" when the query was an
    // internationalized name; empty otherwise.
    std::string m_strQueryForms;
    // What cleaning the typed query changed, when it did (CleanQuery.h).
    std::string m_strQueryNote;

    // The stop signal's handle, opened by the first click and kept while the
    // window lives, so the signal exists for as long as a lookup may test it.
    NamedEvent m_stopSignal;
    // Window's thread only: the number of the latest lookup and its sink.
    unsigned m_nLookupGeneration = 0;
    std::shared_ptr<LookupSession> m_pLookup;
    ExchangeSeams m_lookupSeams;
    bool m_bMayUseRdap = true;
    // Window's thread only: the RDAP answers behind the box's text since the
    // last Clear, as they arrived, for Save's "RDAP replies" file.
    std::vector<RdapAnswer> m_rdapAnswers;
    // Window's thread only: what the find box last asked for; empty text
    // before the first request.
    FindRequest m_findRequest;
    // Selects the match of request from the box's selection on.
    void FindAndSelect(const FindRequest& request);
    ThreadStarter m_startThread;
    std::size_t m_queuedLines;  // LookupSession::kMaxQueuedLines unless a test says
};
