// The program's string table: texts the platform's start-up loads by number.
#pragma once

#include <span>

struct ResourceString {
    int id;
    const wchar_t* text;
};

extern const std::span<const ResourceString> kTarnbyStringTable;
