// How a multi-line edit box shows the text it keeps: "\r\n" is a line break;
// a carriage return or a line feed of its own shows as nothing. So a reply
// line kept as "abc\r" + "\r\n" shows as one line, as on the desktops whose
// edit boxes the program was written for.
#pragma once

#include <string>
#include <string_view>

// The shown form of piece, which follows kept text whose last character was
// a carriage return when afterCarriageReturn is true (then a line feed at the
// start of piece completes a line break). Line breaks come out as "\n".
std::wstring ShownText(std::wstring_view piece, bool afterCarriageReturn);
