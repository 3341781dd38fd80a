// Conversions between the program's two kinds of text. Narrow text is in the
// code page of the process's locale (UTF-8 on a usual desktop, ASCII in the
// C locale); wide text is the text of the window interface.
#pragma once

#include <string>
#include <string_view>

// The locale's code page, as iconv names it ("UTF-8", "ANSI_X3.4-1968", ...).
std::string LocaleCodePage();

// Wide to narrow in the locale's code page; a character the code page cannot
// represent becomes '?', the code page's default character.
std::string WideToNarrow(std::wstring_view wide);

// Narrow text of the locale's code page to wide; bytes that do not form a
// character there become U+FFFD.
std::wstring NarrowToWide(std::string_view narrow);

// UTF-8 to wide; each invalid or cut-off sequence becomes U+FFFD.
std::wstring Utf8ToWide(std::string_view utf8);

// ISO 8859-1 to wide: every byte is the character of the same number.
std::wstring Latin1ToWide(std::string_view latin1);

// UTF-8 and ISO 8859-1 straight to narrow text: the same as WideToNarrow of
// Utf8ToWide or Latin1ToWide, without the wide text between. On a UTF-8
// desktop, valid UTF-8 comes back as it is.
std::string Utf8ToNarrow(std::string_view utf8);
std::string Latin1ToNarrow(std::string_view latin1);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Test hook for systems where no locale name sets the narrow code page of a
// process (Windows: it is the ANSI code page of the thread's locale). While
// non-zero, narrow text there is in this code page (65001: UTF-8, as on a
// Windows set to use UTF-8). POSIX takes its code page from setlocale and
// ignores the hook.
void SetNarrowCodePageForTesting(unsigned codePage);
