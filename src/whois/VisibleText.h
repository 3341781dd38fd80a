// Characters that change how the text around them reads without showing
// themselves: line and paragraph separators, which a text box may break a
// line at, and the bidirectional embeddings, overrides and isolates, which
// can show a web address backwards. A server's text is shown with each of
// them as a visible mark instead.
#pragma once

#include <string>
#include <string_view>

// The UTF-8 text with U+2028, U+2029, U+202A to U+202E and U+2066 to U+2069
// each replaced by "[U+XXXX]" (four upper-case hex digits). Only those exact
// three-byte sequences are touched, so any other byte, valid UTF-8 or not,
// stays as it is.
std::string MarkHiddenControls(std::string_view utf8);

// Whether the text holds one of those sequences.
bool HasHiddenControls(std::string_view utf8);
