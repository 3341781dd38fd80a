// DomainToAscii with libidn2. wchar_t holds UTF-32 here, which is what
// libidn2's UCS-4 entry point takes, so no conversion stands in between.
#include "platform/core/IdnToAscii.h"

#include <idn2.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

bool HasNonAsciiCharacter(std::wstring_view text) {
    for (const wchar_t c : text) {
        if (static_cast<std::uint32_t>(c) > 0x7F) {
            return true;
        }
    }
    return false;
}

IdnConversion DomainToAscii(std::wstring_view name) {
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
    std::vector<std::uint32_t> codePoints(name.begin(), name.end());
    codePoints.push_back(0);
    char* output = nullptr;
    const int code = idn2_to_ascii_4z(codePoints.data(), &output, IDN2_NONTRANSITIONAL);
    IdnConversion result;
    if (code == IDN2_OK && output != nullptr) {
        result.outcome = IdnOutcome::Converted;
        result.ascii = output;
    } else {
        result.outcome = IdnOutcome::Rejected;
        result.reason = idn2_strerror(code);
    }
    idn2_free(output);
    return result;
}
