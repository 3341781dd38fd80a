// The ASCII form of internationalized names, as each system's converter
// gives it: libidn2 (IDNA2008 with the UTS #46 non-transitional mapping) on
// Linux, IdnToAscii (IDNA2003) on Windows, here as Wine implements it, which
// is where the Windows suites run. Where the two differ, both answers stand
// in the row, so a difference is stated rather than hidden.
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "platform/core/IdnToAscii.h"

namespace {

// What one system makes of a name: the exact bytes, or a refusal (empty).
struct Expected {
    IdnOutcome outcome;
    std::string ascii;
};

const Expected kRejected{IdnOutcome::Rejected, ""};

Expected Converted(std::string ascii) {
    return {IdnOutcome::Converted, std::move(ascii)};
}

struct IdnCase {
    const char* name;
    std::wstring typed;
    Expected onLinux;
    Expected onWindows;
};

#ifdef _WIN32
const Expected& OnThisSystem(const IdnCase& c) {
    return c.onWindows;
}
#else
const Expected& OnThisSystem(const IdnCase& c) {
    return c.onLinux;
}
#endif

class DomainToAsciiCase : public testing::TestWithParam<IdnCase> {};

TEST_P(DomainToAsciiCase, GivesTheSystemsAnswer) {
    const Expected& expected = OnThisSystem(GetParam());
    const IdnConversion result = DomainToAscii(GetParam().typed);
    EXPECT_EQ(result.outcome, expected.outcome) << result.reason;
    EXPECT_EQ(result.ascii, expected.ascii);
    if (expected.outcome == IdnOutcome::Rejected) {
        EXPECT_FALSE(result.reason.empty());
    }
}

const std::wstring kLabelOf70 = std::wstring(70, L'\u00E4') + L".example";

INSTANTIATE_TEST_SUITE_P(
    Idn, DomainToAsciiCase,
    testing::Values(
        // name, typed; Linux (IDNA2008 + UTS #46); Windows (IDNA2003)
        IdnCase{"German", L"b\u00FCcher.example", Converted("xn--bcher-kva.example"),
                Converted("xn--bcher-kva.example")},
        IdnCase{"Cyrillic", L"\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444",
                Converted("xn--e1afmkfd.xn--p1ai"), Converted("xn--e1afmkfd.xn--p1ai")},
        IdnCase{"ALabelTypedAsSuch", L"xn--bcher-kva.example", Converted("xn--bcher-kva.example"),
                Converted("xn--bcher-kva.example")},
        IdnCase{"IdeographicFullStopEndsALabel", L"b\u00FCcher\u3002example",
                Converted("xn--bcher-kva.example"), Converted("xn--bcher-kva.example")},
        // IDNA2003 maps the final sigma to sigma and "ß" to "ss": the
        // Windows name is another name than the one typed.
        IdnCase{"GreekFinalSigma", L"\u03B2\u03CC\u03BB\u03BF\u03C2.example",
                Converted("xn--nxasmm1c.example"), Converted("xn--nxasmq6b.example")},
        IdnCase{"SharpS", L"fa\u00DF.example", Converted("xn--fa-hia.example"),
                Converted("fass.example")},
        // IDNA2003 folds case only in labels it converts.
        IdnCase{"MixedCase", L"B\u00DCcher.Example", Converted("xn--bcher-kva.example"),
                Converted("xn--bcher-kva.Example")},
        // IDNA2008 refuses symbols; Wine's IdnToAscii converts them (Windows
        // itself refuses those unassigned in Unicode 3.2, as this one).
        IdnCase{"Emoji", L"\U0001F4A9.example", kRejected, Converted("xn--ls8h.example")},
        // A joiner outside its context: refused by IDNA2008, dropped by
        // IDNA2003's mapping.
        IdnCase{"ZeroWidthJoiner", L"\u200Dx\u00FC.example", kRejected,
                Converted("xn--x-eha.example")},
        // Host-name rules are applied on Windows only.
        IdnCase{"Underscore", L"a_b\u00FC.example", Converted("xn--a_b-joa.example"), kRejected},
        IdnCase{"LeadingHyphen", L"-b\u00FC.example", kRejected, kRejected},
        IdnCase{"EmptyLabel", L"\u00FC..example", Converted("xn--tda..example"), kRejected},
        IdnCase{"LabelOver63Bytes", kLabelOf70, kRejected, kRejected}),
    CaseName());

TEST(HasNonAsciiCharacter, TellsAsciiFromTheRest) {
    EXPECT_FALSE(HasNonAsciiCharacter(L"example.com"));
    EXPECT_FALSE(HasNonAsciiCharacter(L""));
    EXPECT_FALSE(HasNonAsciiCharacter(std::wstring(1, L'\x7F')));
    EXPECT_TRUE(HasNonAsciiCharacter(L"b\u00FCcher.example"));
    EXPECT_TRUE(HasNonAsciiCharacter(L"\U0001F4A9"));
}

}  // namespace
