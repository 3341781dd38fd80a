// The ASCII form of internationalized names. Both programs convert with the
// same libidn2 (IDNA2008 with the UTS #46 non-transitional mapping), so this
// one table holds on Linux and under Wine alike: the same A-label, or a
// refusal with the same reason.
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "platform/core/IdnToAscii.h"

namespace {

struct IdnCase {
    const char* name;
    std::wstring typed;
    std::string ascii;   // the A-label form; empty: refused
    std::string reason;  // the refusal's words, when refused
};

IdnCase Sent(const char* name, std::wstring typed, std::string ascii) {
    return {name, std::move(typed), std::move(ascii), ""};
}

IdnCase Refused(const char* name, std::wstring typed, std::string reason) {
    return {name, std::move(typed), "", std::move(reason)};
}

class DomainToAsciiCase : public testing::TestWithParam<IdnCase> {};

TEST_P(DomainToAsciiCase, SendsTheTypedNameOrSaysWhyNot) {
    const IdnCase& c = GetParam();
    const IdnConversion result = DomainToAscii(c.typed);
    if (c.ascii.empty()) {
        EXPECT_EQ(result.outcome, IdnOutcome::Rejected) << result.ascii;
        EXPECT_EQ(result.ascii, "");
        EXPECT_EQ(result.reason, c.reason);
    } else {
        EXPECT_EQ(result.outcome, IdnOutcome::Converted) << result.reason;
        EXPECT_EQ(result.ascii, c.ascii);
    }
}

const std::wstring kLabelOf63 = std::wstring(63, L'a');
// 4 labels of 63 and the dots between them: 255 bytes.
const std::wstring kNameOf255 =
    L"\u00E4" + std::wstring(62, L'a') + L"." + kLabelOf63 + L"." + kLabelOf63 + L"." + kLabelOf63;

// 3 labels of 63, one of 61 and the dots between them: the longest name,
// 253 bytes; the root's dot after it does not count.
const std::wstring kNameOf253 =
    kLabelOf63 + L"." + kLabelOf63 + L"." + kLabelOf63 + L"." + std::wstring(61, L'b');
const std::string kAsciiOf253(kNameOf253.begin(), kNameOf253.end());

INSTANTIATE_TEST_SUITE_P(
    Idn, DomainToAsciiCase,
    testing::Values(
        Sent("German", L"b\u00FCcher.de", "xn--bcher-kva.de"),
        Sent("Cyrillic", L"\u043F\u0440\u0438\u043C\u0435\u0440.\u0440\u0444",
             "xn--e1afmkfd.xn--p1ai"),
        Sent("PureAsciiPassesThrough", L"example.com", "example.com"),
        Sent("ALabelTypedAsSuch", L"xn--bcher-kva.de", "xn--bcher-kva.de"),
        // Case is folded, in ASCII labels too.
        Sent("Uppercase", L"B\u00DCCHER.DE", "xn--bcher-kva.de"),
        Sent("UppercaseAscii", L"EXAMPLE.Com", "example.com"),
        // "ß" and the final sigma are letters of their own, not "ss" and "σ":
        // the other conversion would name another domain.
        Sent("SharpS", L"fa\u00DF.de", "xn--fa-hia.de"),
        Sent("GreekFinalSigma", L"\u03B2\u03CC\u03BB\u03BF\u03C2.de", "xn--nxasmm1c.de"),
        // Joiners are kept where the script joins (after a virama) and
        // refused elsewhere, never dropped.
        Sent("ZeroWidthJoinerAfterVirama", L"\u0915\u094D\u200D\u0937.de", "xn--11b2ezcw70k.de"),
        Sent("ZeroWidthNonJoinerAfterVirama", L"\u0915\u094D\u200C\u0937.de", "xn--11b2ezcs70k.de"),
        Refused("ZeroWidthJoinerBetweenLatinLetters", L"a\u200Db\u00FC.de",
                "a zero-width joiner or non-joiner stands where its script does not join letters"),
        Refused("ZeroWidthNonJoinerAtStart", L"\u200Cx\u00FC.de",
                "a zero-width joiner or non-joiner stands where its script does not join letters"),
        Sent("TrailingDotKept", L"b\u00FCcher.de.", "xn--bcher-kva.de."),
        Sent("IdeographicFullStopEndsALabel", L"b\u00FCcher\u3002de", "xn--bcher-kva.de"),
        Refused("Emoji", L"\U0001F4A9.de", "a domain name cannot hold the character U+1F4A9"),
        Refused("Unassigned", L"\u0378.de", "a domain name cannot hold the character U+0378"),
        // Host-name rules: refused, never dropped ("a_b.de" is not "ab.de").
        Refused("UnderscoreInAscii", L"a_b.de", "a domain name has no underscores"),
        Refused("Underscore", L"b\u00FC_cher.de", "a domain name has no underscores"),
        Refused("FullwidthUnderscore", L"b\u00FC\uFF3Fcher.de", "a domain name has no underscores"),
        Refused("Blank", L"b\u00FCcher de", "a domain name has no blanks"),
        Refused("IdeographicSpace", L"b\u00FCcher\u3000de", "a domain name has no blanks"),
        Refused("Slash", L"b\u00FCcher.de/x", "a domain name has no slashes"),
        Refused("OtherPunctuation", L"b\u00FCcher@de", "a domain name has no \"@\""),
        Refused("ControlCharacter", L"b\u00FCcher\x01.de",
                "a domain name has no control characters"),
        // DEL is a control character too, though it sits above the printable
        // ones.
        Refused("Delete", L"b\u00FCcher\x7F.de", "a domain name has no control characters"),
        // A character the mapping turns into ASCII a host name forbids.
        Refused("ParenthesizedDigit", L"\u2474\u00FC.de",
                "a domain name cannot hold the character U+2474"),
        Refused("TwoDotsInARow", L"b\u00FCcher..de", "a domain name has no two dots in a row"),
        Refused("TwoDotsAtTheEnd", L"b\u00FCcher.de..", "a domain name has no two dots in a row"),
        Refused("LeadingDot", L".b\u00FCcher.de", "a domain name does not begin with a dot"),
        Refused("OnlyADot", L".", "a domain name does not begin with a dot"),
        Refused("Empty", L"", "the name is empty"),
        Refused("LeadingHyphen", L"-b\u00FC.de", "a label begins or ends with a hyphen"),
        Refused("TrailingHyphen", L"b\u00FC-.de", "a label begins or ends with a hyphen"),
        Refused("HyphensInThirdAndFourthPlace", L"ab--c\u00FC.de",
                "a label has hyphens in its third and fourth places, which only an ASCII form "
                "beginning with \"xn--\" may have"),
        Refused("BrokenALabel", L"xn--zz.de",
                "a label beginning with \"xn--\" is not a valid ASCII form"),
        Refused("LeadingCombiningMark", L"\u0301a.de",
                "a label begins with a combining mark (an accent with no letter before it)"),
        Refused("RightToLeftMixedWithLatin", L"\u05D0a.de",
                "a label mixes right-to-left and left-to-right letters in a way domain names "
                "do not allow"),
        Sent("LabelOf63Bytes", kLabelOf63 + L".de", std::string(63, 'a') + ".de"),
        Refused("AsciiLabelOver63Bytes", std::wstring(64, L'a') + L".de",
                "a label would be longer than 63 bytes"),
        Refused("ALabelOver63Bytes", std::wstring(60, L'\u00FC') + L".de",
                "a label would be longer than 63 bytes"),
        Refused("NameOver253Bytes", kNameOf255, "the name would be longer than 253 bytes"),
        Sent("NameOf253Bytes", kNameOf253, kAsciiOf253),
        Sent("NameOf253BytesWithRootDot", kNameOf253 + L".", kAsciiOf253 + "."),
        Refused("NameOf254Bytes", kNameOf253 + L"b", "the name would be longer than 253 bytes")),
    CaseName());

// Windows hands the form's text over as UTF-16: a character past U+FFFF
// arrives as a surrogate pair and must count as one character.
TEST(DomainToAscii, TakesCharactersPastTheBasicPlane) {
    // U+20BB7, a CJK ideograph of the supplementary plane.
    const IdnConversion result = DomainToAscii(std::wstring(L"\U00020BB7.jp"));
    EXPECT_EQ(result.outcome, IdnOutcome::Converted) << result.reason;
    EXPECT_EQ(result.ascii, "xn--7l3i.jp");
}

TEST(HasNonAsciiCharacter, TellsAsciiFromTheRest) {
    EXPECT_FALSE(HasNonAsciiCharacter(L"example.com"));
    EXPECT_FALSE(HasNonAsciiCharacter(L""));
    EXPECT_FALSE(HasNonAsciiCharacter(std::wstring(1, L'\x7F')));
    EXPECT_TRUE(HasNonAsciiCharacter(L"b\u00FCcher.example"));
    EXPECT_TRUE(HasNonAsciiCharacter(L"\U0001F4A9"));
}

}  // namespace
