// The desktop's clipboard, for text only.
#pragma once

#include <string>
#include <string_view>

class CDialogBase;

// Window's thread only. Makes narrow text of the locale's code page the
// clipboard's only item, as text, with the dialog's window as the
// clipboard's owner; where the clipboard keeps Unicode text apart, the same
// text decoded from the code page goes beside it, so that every reader gets
// the characters the narrow text stands for. Returns false when the desktop offers no clipboard or
// another program holds it; the window's thread never waits for it.
bool SetClipboardText(const CDialogBase& owner, std::string_view narrowText);

// The clipboard's text as narrow text of the locale's code page ('?' for what
// the code page lacks); empty when it holds no text.
std::string GetClipboardText();
