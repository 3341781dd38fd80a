// Code-page conversions under the two locales every Linux system has: the C
// locale (ASCII) and C.UTF-8.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "CaseName.h"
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

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
    std::wstring wide;  // what Utf8ToWide gives
};

class Utf8Decoding : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, ValidityAndDecodedText) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
    EXPECT_EQ(Utf8ToWide(c.bytes), c.wide);
}

INSTANTIATE_TEST_SUITE_P(
    CodePage, Utf8Decoding,
    testing::Values(Utf8Case{"Empty", "", true, L""},
                    Utf8Case{"Ascii", "whois: x\r", true, L"whois: x\r"},
                    Utf8Case{"TwoThreeFourByteForms", "\xc3\xad\xe6\x97\xa5\xf0\x9f\x98\x80", true,
                             L"\u00ed\u65e5\U0001F600"},
                    Utf8Case{"Latin1ByteInTheMiddle", "Reykjav\xedk", false, L"Reykjav\uFFFDk"},
                    Utf8Case{"LoneContinuationBytes",
                             "a\x80\x80"
                             "b",
                             false, L"a\uFFFD\uFFFDb"},
                    Utf8Case{"SequenceCutOffAtTheEnd", "ab\xe6\x97", false, L"ab\uFFFD"},
                    Utf8Case{"OverlongSlash", "\xc0\xaf", false, L"\uFFFD\uFFFD"},
                    Utf8Case{"EncodedSurrogate", "\xed\xa0\x80", false, L"\uFFFD\uFFFD\uFFFD"},
                    Utf8Case{"PastU10FFFF",
                             "a\xf4\x90\x80\x80"
                             "b",
                             false,
                             L"a\uFFFD"
                             L"b"},
                    Utf8Case{"LastCodePoint", "\xf4\x8f\xbf\xbf", true, L"\U0010FFFF"},
                    Utf8Case{"FiveByteForm",
                             "\xf8\x88\x80\x80\x80"
                             "b",
                             false,
                             L"\uFFFD"
                             L"b"}),
    CaseName());

TEST(CodePage, Latin1ToWideMapsEveryByteToItsCodePoint) {
    std::string all;
    std::wstring expected;
    for (int b = 1; b < 256; ++b) {
        all += static_cast<char>(b);
        expected += static_cast<wchar_t>(b);
    }
    EXPECT_EQ(Latin1ToWide(all), expected);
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

// Threads that come and go, several at once, each with converters of its
// own: every one converts correctly, the last as well as the first.
TEST(CodePage, ThreadsComingAndGoingConvertOnTheirOwn) {
    std::atomic<int> wrong{0};
    for (int round = 0; round < 4; ++round) {
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&wrong] {
                for (int i = 0; i < 200; ++i) {
                    if (Utf8ToWide("caf\xc3\xa9") != L"caf\u00e9" || IsValidUtf8("caf\xe9") ||
                        Latin1ToWide("caf\xe9") != L"caf\u00e9") {
                        ++wrong;
                    }
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
