// Code-page conversions under the two locales every Linux system has: the C
// locale (ASCII) and C.UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "LocaleScope.h"
#include "platform/core/CodePage.h"

namespace {

TEST(CodePage, LocaleCodePageFollowsTheLocale) {
    {
        LocaleScope utf8("C.UTF-8");
        ASSERT_TRUE(utf8.ok());
        EXPECT_EQ(LocaleCodePage(), "UTF-8");
    }
    EXPECT_EQ(LocaleCodePage(), "ANSI_X3.4-1968");
}

TEST(CodePage, WideToNarrowInUtf8LocaleKeepsEveryCharacter) {
    LocaleScope utf8("C.UTF-8");
    ASSERT_TRUE(utf8.ok());
    EXPECT_EQ(WideToNarrow(L"Reykjav\u00edk \u65e5\u672c \U0001F600"),
              "Reykjav\xc3\xadk \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80");
    EXPECT_EQ(WideToNarrow(L""), "");
}

TEST(CodePage, WideToNarrowInAsciiLocaleGivesDefaultCharacterPerMissingCharacter) {
    LocaleScope c("C");
    // One '?' per character the code page lacks, whatever its UTF-8 length;
    // the rest of the text is kept, a '%' and control characters included.
    EXPECT_EQ(WideToNarrow(L"a\u00e9b\u65e5\U0001F600c %s\r\t"), "a?b??c %s\r\t");
}

TEST(CodePage, NarrowToWideRoundTripsInUtf8Locale) {
    LocaleScope utf8("C.UTF-8");
    ASSERT_TRUE(utf8.ok());
    const std::wstring wide = L"caf\u00e9 \u65e5\u672c";
    EXPECT_EQ(NarrowToWide(WideToNarrow(wide)), wide);
}

TEST(CodePage, NarrowToWideInAsciiLocaleReplacesBytesOutsideIt) {
    LocaleScope c("C");
    EXPECT_EQ(NarrowToWide("ab\xe9"
                           "c"),
              L"ab\uFFFDc");
}

TEST(CodePage, LongTextConvertsWhole) {
    // Larger than any first guess of the output size, to exercise growth.
    LocaleScope utf8("C.UTF-8");
    ASSERT_TRUE(utf8.ok());
    std::wstring wide;
    std::size_t expectedBytes = 0;
    for (int i = 0; i < 20000; ++i) {
        const bool emoji = i % 3 == 0;
        wide += emoji ? L'\U0001F600' : L'x';
        expectedBytes += emoji ? 4 : 1;
    }
    const std::string narrow = WideToNarrow(wide);
    EXPECT_EQ(narrow.size(), expectedBytes);
    EXPECT_EQ(Utf8ToWide(narrow), wide);
}

// Conversions keep their converters for the life of the thread; a locale
// change in between must still be honoured, in both directions.
TEST(CodePage, EachConversionFollowsTheLocaleOfTheMoment) {
    const struct {
        const char* locale;
        std::string narrow;  // of L"\u00e9"
    } steps[] = {{"C.UTF-8", "\xc3\xa9"}, {"C", "?"}, {"C.UTF-8", "\xc3\xa9"}, {"C", "?"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.locale);
        LocaleScope locale(step.locale);
        ASSERT_TRUE(locale.ok());
        EXPECT_EQ(WideToNarrow(L"\u00e9"), step.narrow);
        EXPECT_EQ(NarrowToWide(step.narrow), step.narrow == "?" ? L"?" : L"\u00e9");
    }
}

// The direct conversions must give what the two steps through wide text
// give, in both locales, for clean and broken input alike.
TEST(CodePage, DirectConversionsMatchTheStepsThroughWideText) {
    const struct {
        const char* locale;
        std::string bytes;
        std::string fromUtf8;    // Utf8ToNarrow
        std::string fromLatin1;  // Latin1ToNarrow
    } cases[] = {
        {"C.UTF-8", "caf\xc3\xa9 \xf0\x9f\x98\x80 %s", "caf\xc3\xa9 \xf0\x9f\x98\x80 %s",
         "caf\xc3\x83\xc2\xa9 \xc3\xb0\xc2\x9f\xc2\x98\xc2\x80 %s"},
        {"C", "caf\xc3\xa9 \xe6\x97\xa5\xf0\x9f\x98\x80.", "caf? ??.", "caf?? ???????."},
        // Broken UTF-8: a stray byte, an overlong form, a cut-off sequence.
        {"C.UTF-8", "a\xff b\xc0\xaf c\xe2\x82",
         "a\xef\xbf\xbd b\xef\xbf\xbd\xef\xbf\xbd c\xef\xbf\xbd",
         "a\xc3\xbf b\xc3\x80\xc2\xaf c\xc3\xa2\xc2\x82"},
        {"C", "a\xff b\xc0\xaf c\xe2\x82", "a? b?? c?", "a? b?? c??"},
        {"C", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.bytes);
        LocaleScope locale(c.locale);
        ASSERT_TRUE(locale.ok());
        EXPECT_EQ(Utf8ToNarrow(c.bytes), c.fromUtf8);
        EXPECT_EQ(Utf8ToNarrow(c.bytes), WideToNarrow(Utf8ToWide(c.bytes)));
        EXPECT_EQ(Latin1ToNarrow(c.bytes), c.fromLatin1);
        EXPECT_EQ(Latin1ToNarrow(c.bytes), WideToNarrow(Latin1ToWide(c.bytes)));
    }
}

}  // namespace
