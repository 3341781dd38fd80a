// Characters that hide themselves or reorder a line show as marks, in whois
// transcripts and RDAP lines alike, so that what a reader sees is what a copy
// holds; a joiner that belongs to a word's spelling stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "FakeSink.h"
#include "LocaleScope.h"
#include "whois/RenderReply.h"
#include "whois/rdap/RdapReply.h"

namespace {

using Lines = std::vector<std::string>;

struct HiddenCase {
    const char* name;
    std::string text;  // UTF-8
    std::string shown;
};

class HiddenInUtf8 : public testing::TestWithParam<HiddenCase> {};

TEST_P(HiddenInUtf8, WhoisLineShowsTheMarks) {
    const LocaleScope locale("C.UTF-8");
    ASSERT_TRUE(locale.ok());
    FakeSink sink;
    ASSERT_TRUE(RenderReply(("e-mail: " + GetParam().text).c_str(), sink));
    EXPECT_EQ(sink.Calls(), Lines{"e-mail: " + GetParam().shown});
}

TEST_P(HiddenInUtf8, RdapLineShowsTheMarks) {
    const std::optional<RdapReply> reply =
        RenderRdapReply(R"({"handle":")" + GetParam().text + R"("})");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->lines, Lines{"Handle: " + GetParam().shown});
}

// UTF-8 of the characters the rows use.
#define ZWSP "\xe2\x80\x8b"
#define ZWNJ "\xe2\x80\x8c"
#define ZWJ "\xe2\x80\x8d"
#define PERSIAN_MI "\xd9\x85\xdb\x8c"  // two joining letters
#define PERSIAN_KH "\xd8\xae"
#define DEVANAGARI_KA_VIRAMA "\xe0\xa4\x95\xe0\xa5\x8d"
#define DEVANAGARI_SSA "\xe0\xa4\xb7"

INSTANTIATE_TEST_SUITE_P(
    VisibleText, HiddenInUtf8,
    testing::Values(HiddenCase{"ZeroWidthSpaceInAnAddress", "abuse@exam" ZWSP "ple.com",
                               "abuse@exam[U+200B]ple.com"},
                    HiddenCase{"JoinersBetweenLatinLetters", "exa" ZWNJ "m" ZWJ "ple",
                               "exa[U+200C]m[U+200D]ple"},
                    HiddenCase{"DirectionMarks",
                               "a\xe2\x80\x8e"
                               "b\xe2\x80\x8f"
                               "c\xd8\x9c"
                               "d",
                               "a[U+200E]b[U+200F]c[U+061C]d"},
                    HiddenCase{"WordJoinerAndByteOrderMark",
                               "\xef\xbb\xbf"
                               "a\xe2\x81\xa0"
                               "b",
                               "[U+FEFF]a[U+2060]b"},
                    HiddenCase{"SoftHyphen", "pay\xc2\xadpal.com", "pay[U+00AD]pal.com"},
                    HiddenCase{"FirstLastAndNextLineOfTheC1Controls",
                               "a\xc2\x80"
                               "b\xc2\x85"
                               "c\xc2\x9f"
                               "d",
                               "a[U+0080]b[U+0085]c[U+009F]d"},
                    HiddenCase{"SeparatorsAndOverridesAsBefore",
                               "a\xe2\x80\xa8"
                               "b\xe2\x80\xae"
                               "c\xe2\x81\xa9",
                               "a[U+2028]b[U+202E]c[U+2069]"},
                    HiddenCase{"TwoInARowEachMarked", ZWSP ZWSP, "[U+200B][U+200B]"},
                    // Their neighbours are ordinary text: a hair space, a hyphen, a
                    // no-break space, the first letter past the C1 controls, U+2061 and
                    // an Arabic presentation form beside U+FEFF.
                    HiddenCase{"NeighboursUntouched",
                               "\xe2\x80\x8a\xe2\x80\x90\xc2\xa0\xc2\xa1\xe2\x81\xa1\xef\xbb\xbc",
                               "\xe2\x80\x8a\xe2\x80\x90\xc2\xa0\xc2\xa1\xe2\x81\xa1\xef\xbb\xbc"},
                    // A joiner that spells a word stays: Persian keeps two joining letters
                    // apart with a non-joiner, a Brahmic conjunct takes a joiner after
                    // its virama.
                    HiddenCase{"NonJoinerBetweenPersianLetters", PERSIAN_MI ZWNJ PERSIAN_KH,
                               PERSIAN_MI ZWNJ PERSIAN_KH},
                    HiddenCase{"JoinerAfterAVirama", DEVANAGARI_KA_VIRAMA ZWJ DEVANAGARI_SSA,
                               DEVANAGARI_KA_VIRAMA ZWJ DEVANAGARI_SSA},
                    HiddenCase{"JoinerBetweenPersianLettersIsNoSpelling", PERSIAN_MI ZWJ PERSIAN_KH,
                               PERSIAN_MI "[U+200D]" PERSIAN_KH},
                    HiddenCase{"NonJoinerAfterPersianBeforeLatin", PERSIAN_MI ZWNJ "x",
                               PERSIAN_MI "[U+200C]x"},
                    HiddenCase{"NonJoinerAtTheEnd", PERSIAN_MI ZWNJ, PERSIAN_MI "[U+200C]"},
                    HiddenCase{"ZeroWidthSpaceIsNeverSpelling", PERSIAN_MI ZWSP PERSIAN_KH,
                               PERSIAN_MI "[U+200B]" PERSIAN_KH}),
    CaseName());

// A reply that is not UTF-8 is read as ISO 8859-1, where the soft hyphen and
// the C1 controls are single bytes.
struct Latin1Case {
    const char* name;
    const char* locale;
    std::string line;
    std::string shown;
};

class HiddenInLatin1 : public testing::TestWithParam<Latin1Case> {};

TEST_P(HiddenInLatin1, WhoisLineShowsTheMarks) {
    const LocaleScope locale(GetParam().locale);
    if (!locale.ok()) {
        GTEST_SKIP() << "no way to set the locale " << GetParam().locale << " here";
    }
    EXPECT_EQ(ReplyLineToNarrow(GetParam().line), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    VisibleText, HiddenInLatin1,
    testing::Values(Latin1Case{"SoftHyphenByte", "C.UTF-8", "pay\xadpal.com Z\xfcrich",
                               "pay[U+00AD]pal.com Z\xc3\xbcrich"},
                    Latin1Case{"C1ControlBytes", "C.UTF-8", "\x93quoted\x94 \x80\x9f",
                               "[U+0093]quoted[U+0094] [U+0080][U+009F]"},
                    Latin1Case{"MarksInTheAsciiLocaleToo", "C", "pay\xadpal Z\xfcrich",
                               "pay[U+00AD]pal Z?rich"},
                    Latin1Case{"OtherBytesAreLetters", "C.UTF-8", "\xa0\xae\xe9\xff",
                               "\xc2\xa0\xc2\xae\xc3\xa9\xc3\xbf"}),
    CaseName());

// A domain name's Unicode form keeps a joiner its spelling needs (it is shown
// beside the ASCII form anyway); anything else in it is marked.
TEST(VisibleText, UnicodeDomainNameKeepsItsJoiner) {
    const std::optional<RdapReply> reply =
        RenderRdapReply(R"({"objectClassName":"domain","ldhName":"xn--mgba3gch31f.example",)"
                        R"("unicodeName":")" PERSIAN_MI ZWNJ PERSIAN_KH R"(.example"})");
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->lines,
              (Lines{"Domain Name: xn--mgba3gch31f.example",
                     "Domain Name (Unicode): " PERSIAN_MI ZWNJ PERSIAN_KH ".example"}));
}

TEST(VisibleText, ZeroWidthSpaceInAContactsEmailIsVisible) {
    const std::optional<RdapReply> reply = RenderRdapReply(
        R"({"objectClassName":"domain","ldhName":"example.com","entities":[)"
        R"({"objectClassName":"entity","roles":["abuse"],"vcardArray":["vcard",[)"
        R"(["version",{},"text","4.0"],["email",{},"text","abuse@exam\u200bple.com"]]]}]})");
    ASSERT_TRUE(reply.has_value());
    EXPECT_NE(std::find_if(reply->lines.begin(), reply->lines.end(),
                           [](const std::string& line) {
                               return line.ends_with("Email: abuse@exam[U+200B]ple.com");
                           }),
              reply->lines.end());
}

}  // namespace
