// The program's string table: texts its start-up shows, by number.
#pragma once

#include <span>

struct ResourceString {
    int id;
    const wchar_t* text;
};

extern const std::span<const ResourceString> kTarnbyStringTable;
