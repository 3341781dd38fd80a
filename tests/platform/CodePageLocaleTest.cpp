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

}  // namespace
