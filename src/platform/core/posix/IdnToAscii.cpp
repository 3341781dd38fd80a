// DomainToAscii with libidn2. wchar_t holds UTF-32 here, which is what
// libidn2's UCS-4 entry point takes, so no conversion stands in between.
#include "platform/core/IdnToAscii.h"

#include <idn2.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// libidn2 names a label too long for an A-label after the step that noticed
// it ("punycode encoded data will be too large"); users know the limit.
std::string Reason(int code) {
    switch (code) {
        case IDN2_TOO_BIG_LABEL:
        case IDN2_PUNYCODE_BIG_OUTPUT:
            return "a label would be longer than 63 bytes";
        case IDN2_TOO_BIG_DOMAIN:
            return "the name would be longer than 253 bytes";
        default:
            return idn2_strerror(code);
    }
}

}  // namespace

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
        result.reason = Reason(code);
    }
    idn2_free(output);
    return result;
}
