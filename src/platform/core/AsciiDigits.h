// The value of an ASCII hex digit, for readers of addresses, escapes and
// host names that must not depend on the C library's locale.
#pragma once

// 0 to 15 for 0-9, a-f and A-F; -1 for any other byte.
constexpr int AsciiHexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}
