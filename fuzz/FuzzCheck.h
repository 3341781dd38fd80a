// A broken property ends the run: libFuzzer keeps the input that did it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

inline void FuzzCheck(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "fuzz property broken: %s\n", property);
        std::abort();
    }
}

// The characters a line must never hold as they are, only as "[U+XXXX]"
// marks: the C1 controls, the soft hyphen, direction marks, zero-width
// characters, separators, bidirectional embeddings, overrides and isolates,
// the byte order mark. Written out here again, as the check's own list. A
// joiner where a word's spelling needs it is the one exception (the engine's
// IsJoinerInWord says where).
inline bool IsHiddenPoint(std::uint32_t point) {
    return (point >= 0x80 && point <= 0x9F) || point == 0xAD || point == 0x61C || point == 0x200B ||
           point == 0x200C || point == 0x200D || point == 0x200E || point == 0x200F ||
           point == 0x2028 || point == 0x2029 || (point >= 0x202A && point <= 0x202E) ||
           point == 0x2060 || (point >= 0x2066 && point <= 0x2069) || point == 0xFEFF;
}

inline bool IsJoiner(std::uint32_t point) {
    return point == 0x200C || point == 0x200D;
}
