// Reply lines in the ANSI code page of the thread's locale on Windows: a
// UTF-8 line and an ISO 8859-1 line show the same letters, and characters
// the code page lacks show as '?'.
#include <gtest/gtest.h>

#include "CaseName.h"
#include "FakeSink.h"
#include "FakeWhoisServer.h"
#include "ThreadLocaleScope.h"
#include "whois/RenderReply.h"

namespace {

// The bytes as the server sends them and the bytes expected in the code page that the language
// selects. Both are raw bytes, so one letter can differ between them: UTF-8 "\xc3\xad" shows as
// the single byte "\xed" in the Western page.
struct ThreadConversionCase {
    const char* name;
    LANGID language;
    std::string line;
    std::string shown;
};

class ThreadLineConversion : public testing::TestWithParam<ThreadConversionCase> {};

// The scope has to live until the conversion is done. If the language cannot be set, the test
// stops there, since the result would come from some other code page.
TEST_P(ThreadLineConversion, ShownInThreadCodePage) {
    const ThreadLocaleScope scope(GetParam().language);
    ASSERT_TRUE(scope.ok());
    EXPECT_EQ(ReplyLineToNarrow(GetParam().line), GetParam().shown);
}

// These select Windows code pages 1252 and 932: one byte per character in the first, one or two in
// the second.
const LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
const LANGID kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);

INSTANTIATE_TEST_SUITE_P(
    RenderReply, ThreadLineConversion,
    testing::Values(
        ThreadConversionCase{"Utf8InWesternCodePage", kEnglish, "Reykjav\xc3\xadk", "Reykjav\xedk"},
        ThreadConversionCase{"Latin1InWesternCodePage", kEnglish, "Reykjav\xedk \xde\xf3r",
                             "Reykjav\xedk \xde\xf3r"},
        ThreadConversionCase{"JapaneseInWesternCodePageOneDefaultCharacterEach", kEnglish,
                             "a\xe6\x97\xa5\xe6\x9c\xac"
                             "b",
                             "a??b"},
        ThreadConversionCase{"JapaneseInJapaneseCodePage", kJapanese, "\xe6\x97\xa5\xe6\x9c\xac",
                             "\x93\xfa\x96\x7b"},
        ThreadConversionCase{"AsciiUnchanged", kEnglish, "Domain: EXAMPLE.COM\r",
                             "Domain: EXAMPLE.COM\r"},
        // Marks, not the characters the code page would turn into '?'.
        ThreadConversionCase{"SeparatorsAndOverrideMarked", kEnglish,
                             "\xc3\xad\xe2\x80\xa8\xe2\x80\xa9\xe2\x80\xae",
                             "\xed[U+2028][U+2029][U+202E]"},
        ThreadConversionCase{"OverrideMarkedInJapaneseCodePage", kJapanese,
                             "\xe6\x97\xa5\xe2\x80\xae", "\x93\xfa[U+202E]"}),
    CaseName());

TEST(RenderReply, RealLatin1ReplyKeepsItsAccentedLettersInWesternCodePage) {
    const ThreadLocaleScope scope(kEnglish);
    ASSERT_TRUE(scope.ok());
    const std::string reply = ReadReplyFile("latin1_isnic_isnic.is_2014.txt");
    // Makes sure the stored reply really holds the Latin-1 byte. In the Western page that letter
    // keeps the value 0xed, so the same search string serves before and after rendering.
    ASSERT_NE(reply.find("Reykjav\xedk"), std::string::npos);
    FakeSink sink;
    RenderReply(reply.c_str(), sink);
    EXPECT_NE(sink.Transcript().find("Reykjav\xedk"), std::string::npos);
}

}  // namespace
