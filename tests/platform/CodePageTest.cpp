// Conversions whose result is the same whatever the code page: UTF-8 and
// ISO 8859-1 to wide text.
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "platform/core/CodePage.h"

namespace {

// Each row puts one byte string through both the validity check and the decoder, so the two must
// agree: valid rows decode without U+FFFD, invalid ones pin how many U+FFFD replace the bad bytes.
// A separate test covers the single-byte Latin-1 mapping.
struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
    // U+1F600 is two units where wchar_t has 16 bits, one where it has 32; the literals adapt.
    std::wstring wide;  // what Utf8ToWide gives
};

class Utf8Decoding : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, ValidityAndDecodedText) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
    EXPECT_EQ(Utf8ToWide(c.bytes), c.wide);
}

// The replacement count varies: E6 97 cut short gives one U+FFFD, C0 AF two, ED A0 80 three, F4 90
// 80 80 one. Literals are split before "b" because a \x escape would take it as another hex digit.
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
        // Where char is signed, 0xE9 is stored as a negative value; sign extension in the
        // conversion would miss the expected U+00E9.
        all += static_cast<char>(b);
        expected += static_cast<wchar_t>(b);
    }
    EXPECT_EQ(Latin1ToWide(all), expected);
}

}  // namespace
