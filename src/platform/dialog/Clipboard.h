// The desktop's clipboard, for text only.
#pragma once

#include <string>
#include <string_view>

// Makes narrow text of the locale's code page the clipboard's only item, as
// text. Returns false when the desktop offers no clipboard.
bool SetClipboardText(std::string_view narrowText);

// The clipboard's text as narrow text of the locale's code page ('?' for what
// the code page lacks); empty when it holds no text.
std::string GetClipboardText();
