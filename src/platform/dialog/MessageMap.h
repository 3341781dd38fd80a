// Static tables that bind click notifications of controls to member handlers
// of a dialog class. Each class's table names its base class's table; a click
// goes to the first entry for its control, searching from the most derived
// class to the base.
//
// A dialog class adds an entry like this (the table is built once):
//
//   const MessageMap* CMyDlg::GetMessageMap() const {
//       static const MessageMapEntry kEntries[] = {
//           BnClicked(IDC_BUTTON_GO, &CMyDlg::OnBnClickedGo),
//       };
//       static const MessageMap kMap{CDialogBase::GetThisMessageMap(), kEntries};
//       return &kMap;
//   }
#pragma once

#include <span>

class CDialogBase;

using DialogHandler = void (CDialogBase::*)();

struct MessageMapEntry {
    int controlId;
    DialogHandler handler;
};

struct MessageMap {
    const MessageMap* base;  // the base class's table; null for the root
    std::span<const MessageMapEntry> entries;
};

// An entry for a click (or, for the dialog manager's own commands IDOK and
// IDCANCEL, the command) of controlId, handled by a member of Dialog.
template <class Dialog>
constexpr MessageMapEntry BnClicked(int controlId, void (Dialog::*handler)()) {
    return MessageMapEntry{controlId, static_cast<DialogHandler>(handler)};
}

// Calls the dialog's handler of controlId, the most derived class's first.
// False when no table has one.
bool DispatchCommand(CDialogBase& dialog, int controlId);
