// The main window: the lookup form, the output box and the product panel on
// one dialog. It speaks to its controls by identifier through the dialog
// framework and never sees the window toolkit.
#pragma once

#include <atomic>
#include <string>

#include "platform/qt/DialogBase.h"

class CTarnbyDlg : public CDialogBase {
  public:
    CTarnbyDlg();
    ~CTarnbyDlg() override;

    // Switches the form between idle (false) and busy (true). Any thread.
    void SetBusy(bool busy);
    // Applies the server rules; reset first unchecks "Specified Server".
    void RefreshServerControls(bool reset);

    bool IsBusy() const { return m_bBusy.load() != 0; }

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

  private:
    void FillServerList();
    void FillProductPanel();

    IconHandle m_hIcon;
    // Written by the window's thread and by a lookup's thread at its end.
    std::atomic<int> m_bBusy{0};
    // The request of the last accepted form, narrow text in the locale's
    // code page.
    std::string m_strQuery;
    int m_nQueryType = 0;
    std::string m_strServer;
    int m_bRecursive = 0;
};
