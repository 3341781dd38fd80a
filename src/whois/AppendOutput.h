// printf-style writing into the output box through a lookup's sink.
#pragma once

#include "platform/core/FormatText.h"
#include "whois/LookupJob.h"

// Formats one line and appends it. Callers pass a fixed format; text from
// outside (reply lines, server names) goes in only through "%s". Returns the
// sink's answer: false once the window takes nothing more.
[[gnu::format(TARNBY_PRINTF_FORMAT, 2, 3)]] bool AppendOutput(LookupSink& sink, const char* format,
                                                              ...);
