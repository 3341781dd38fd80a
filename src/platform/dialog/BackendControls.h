// What each backend does to its window and controls. The shared part of
// CDialogBase (DialogControlCalls.cpp) carries every control call to the
// window's thread and runs one of these there; each backend defines them on
// its own window state.
//
// Window's thread only. A control is named by its identifier; false means
// the dialog has no such control, or the control cannot take the request.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct DialogImpl;
struct DialogTemplate;

namespace backend {

const DialogTemplate& TemplateOf(const DialogImpl& dialog);

bool GetControlText(const DialogImpl& dialog, int id, std::wstring& text);
bool SetControlText(DialogImpl& dialog, int id, std::wstring_view text);
// A multi-line edit box only.
bool AppendToEditBox(DialogImpl& dialog, int id, std::wstring_view text);
bool GetEditSelection(const DialogImpl& dialog, int id, std::size_t& start, std::size_t& end);
bool SetEditSelection(DialogImpl& dialog, int id, std::size_t start, std::size_t end);
bool SetKeepViewOnAppend(DialogImpl& dialog, int id, bool keep);
bool EnableControl(DialogImpl& dialog, int id, bool enable);
bool IsControlEnabled(const DialogImpl& dialog, int id);
bool IsButtonChecked(const DialogImpl& dialog, int id);
// A check box or radio button only; no click notification follows.
bool SetButtonChecked(DialogImpl& dialog, int id, bool checked);
bool AppendComboItem(DialogImpl& dialog, int id, std::wstring_view text);
// The focus with the text selected; an enabled control only.
bool FocusControl(DialogImpl& dialog, int id);
bool SetFixedPitchFont(DialogImpl& dialog, int id);
bool SetAccessibleName(DialogImpl& dialog, int id, std::wstring_view name);
// As the user's click: a disabled button takes none.
void ClickButton(DialogImpl& dialog, int id);
// A combo box whose list is open: it takes the keys until it closes.
bool IsListDropped(const DialogImpl& dialog, int id);

bool IsMinimized(const DialogImpl& dialog);
void Repaint(DialogImpl& dialog);
// The control with the keyboard focus; 0 for none.
int FocusedControlId(const DialogImpl& dialog);

}  // namespace backend
