// Characters that change how the text around them reads without showing
// themselves. A server's text is shown with each of them as a visible mark
// ("[U+200B]") instead, so that what a reader sees is what a copy holds:
// - line and paragraph separators (U+2028, U+2029), which a text box may
//   break a line at;
// - bidirectional embeddings, overrides and isolates (U+202A..U+202E,
//   U+2066..U+2069) and direction marks (U+200E, U+200F, U+061C), which can
//   show a web address backwards;
// - zero-width characters (U+200B..U+200D, U+2060, U+FEFF) and the soft
//   hyphen (U+00AD), which make "exam<U+200B>ple.com" look like
//   "example.com";
// - the C1 controls (U+0080..U+009F), which most fonts draw as nothing.
// A zero-width joiner or non-joiner where a script's spelling needs it (after
// a virama, or between two letters of a joining script such as Arabic, as
// IDNA's CONTEXTJ rules allow it in a domain name's Unicode form) is left as
// it is: there it changes how the letters join, and a domain name with it is
// shown beside its ASCII form anyway.
#pragma once

#include <string>
#include <string_view>

// Whether the code point is one of the characters above, not counting the
// context that keeps a joiner.
bool IsHiddenCharacter(char32_t point);

// Whether a joiner (U+200C or U+200D) between these two code points belongs
// to the spelling of the text around it (0 stands for the start or end of
// the text, or for bytes that are no character).
bool IsJoinerInWord(char32_t before, char32_t joiner, char32_t after);

// The UTF-8 text with each of those characters replaced by "[U+XXXX]" (four
// upper-case hex digits). Only their exact UTF-8 sequences are touched, so
// any other byte, valid UTF-8 or not, stays as it is.
std::string MarkHiddenControls(std::string_view utf8);

// Whether the UTF-8 text holds one of those characters.
bool HasHiddenControls(std::string_view utf8);

// The same for ISO 8859-1 text, where the soft hyphen and the C1 controls are
// single bytes (0xAD, 0x80..0x9F): each becomes its mark, in ASCII, and every
// other byte stays.
std::string MarkHiddenLatin1(std::string_view latin1);
bool HasHiddenLatin1(std::string_view latin1);

// A whois line (without its line feed) with the C0 controls a terminal obeys
// shown as marks in the same form ("[U+001B]"): escape, bell, backspace, a
// carriage return with text after it that would overwrite the line's start,
// and the rest of U+0001..U+001F but the tab. Saved and printed, a transcript
// then replays no server's escapes. The carriage returns that end the line
// are its line break as the server sent it, and stay. The marks are ASCII, so
// the line reads as UTF-8 or ISO 8859-1 as it did before; every other byte
// stays as it is.
std::string MarkTerminalControls(std::string_view line);
bool HasTerminalControls(std::string_view line);
