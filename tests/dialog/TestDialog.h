// A small dialog of our own for testing the framework apart from the main
// window: one control of each kind, two radio groups, an OK button, a
// handler table and a record of what PreTranslateMessage and OnPaint saw.
#pragma once

#include <vector>

#include "platform/dialog/DialogBase.h"

enum TestControl : int {
    kEdit = 100,
    kOutput = 101,  // multi-line, read-only
    kCheck = 102,
    kAct = 103,      // push button
    kDefault = 104,  // default push button
    kCombo = 105,    // drop-down with the sort style
    kFrame = 106,    // black frame
    kRadioA1 = 107,
    kRadioA2 = 108,
    kRadioB1 = 110,
    kRadioB2 = 111,
    kNotes = 112,  // multi-line that takes Enter
};

class TestDlg : public CDialogBase {
  public:
    TestDlg();

    int actClicks = 0;
    int checkClicks = 0;
    int defaultClicks = 0;
    int cancelCommands = 0;
    bool takeCancel = false;  // handle IDCANCEL here instead of the base
    int paintBitmap = 0;      // bitmap OnPaint draws into kFrame; 0: none
    bool lastPaintDrew = false;
    std::vector<DialogMessage> messages;

  protected:
    bool PreTranslateMessage(const DialogMessage& msg) override;
    void OnPaint(PaintContext& paint) override;
    const MessageMap* GetMessageMap() const override;

  private:
    void OnAct() { ++actClicks; }
    void OnCheck() { ++checkClicks; }
    void OnDefault() { ++defaultClicks; }
    void OnCancelCommand();
};
