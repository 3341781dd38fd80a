// Narrow text on Windows is in the ANSI code page of the thread's locale
// (CP_THREAD_ACP): switching the thread's locale switches the code page.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "CaseName.h"
#include "ThreadLocaleScope.h"
#include "platform/core/CodePage.h"

namespace {

struct ThreadCodePageCase {
    const char* name;
    LANGID language;
    const char* codePage;   // LocaleCodePage()
    std::wstring wide;      // converted to narrow...
    std::string narrow;     // ...gives this, '?' for what the code page lacks
    std::string badNarrow;  // bytes that are no character of the code page...
    std::wstring decoded;   // ...decode to this
};

class ThreadCodePage : public testing::TestWithParam<ThreadCodePageCase> {};

TEST_P(ThreadCodePage, ConvertsInTheThreadsCodePage) {
    const ThreadCodePageCase& c = GetParam();
    const ThreadLocaleScope scope(c.language);
    ASSERT_TRUE(scope.ok());
    EXPECT_EQ(LocaleCodePage(), c.codePage);
    EXPECT_EQ(WideToNarrow(c.wide), c.narrow);
    EXPECT_EQ(NarrowToWide(c.badNarrow), c.decoded);
}

INSTANTIATE_TEST_SUITE_P(
    CodePage, ThreadCodePage,
    testing::Values(
        // Western: Latin letters kept, Cyrillic and CJK become one '?' each,
        // including a character outside the BMP (a surrogate pair).
        ThreadCodePageCase{"WesternCp1252", MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), "CP1252",
                           L"caf\u00e9 \u0416\u65e5\U0001F600 %s\r\n", "caf\xe9 ??? %s\r\n",
                           "Reykjav\xedk", L"Reykjav\u00edk"},
        // Cyrillic: the same text keeps its Cyrillic letter and loses the é.
        ThreadCodePageCase{"CyrillicCp1251", MAKELANGID(LANG_RUSSIAN, SUBLANG_DEFAULT), "CP1251",
                           L"caf\u00e9 \u0416", "caf? \xc6", "\xc6", L"\u0416"},
        // Japanese: double-byte characters, and a lead byte cut off at the
        // end becomes U+FFFD.
        ThreadCodePageCase{"JapaneseCp932", MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), "CP932",
                           L"\u3042\u00e9", "\x82\xa0?",
                           "a\x82\xa0"
                           "b\x82",
                           L"a\u3042b\uFFFD"}),
    CaseName());

TEST(CodePage, LongTextConvertsWhole) {
    // Larger than any first guess of the output size.
    std::wstring wide;
    std::string utf8;
    for (int i = 0; i < 20000; ++i) {
        const bool emoji = i % 3 == 0;
        wide += emoji ? std::wstring(L"\U0001F600") : std::wstring(L"x");
        utf8 += emoji ? "\xf0\x9f\x98\x80" : "x";
    }
    EXPECT_EQ(Utf8ToWide(utf8), wide);
    EXPECT_EQ(Utf8ToWide(utf8 + "\xff"), wide + L"\uFFFD");
}

}  // namespace
