// Showing one reply in the output box, line by line.
#pragma once

#include <string>
#include <string_view>

#include "whois/LookupJob.h"

// One reply line (without its line feed) as narrow text of the locale's code
// page. Valid UTF-8 is read as UTF-8; anything else as ISO 8859-1, which
// registries that predate UTF-8 still send. Characters that would hide
// themselves or reorder the line (VisibleText.h) show as marks ("[U+202E]");
// characters the code page lacks become '?'.
std::string ReplyLineToNarrow(std::string_view line);

// Appends the reply text (up to its first zero byte) as one line per line
// feed-ended piece plus the piece after the last line feed, so k line feeds
// give k + 1 lines. A carriage return before a line feed stays in its line;
// the other C0 controls but the tab, a lone carriage return among them, show
// as marks ("[U+001B]", MarkTerminalControls); lines of any length are shown
// whole. Returns false as soon as the window
// takes nothing more.
bool RenderReply(const char* replyText, LookupSink& sink);
