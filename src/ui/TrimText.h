// Removing the white space a user leaves around what they type or paste.
#pragma once

#include <string>

// Leading and trailing white space (as the C library's iswspace sees it) goes;
// white space between other characters stays.
std::wstring TrimText(std::wstring text);
