// Reply lines in the narrow code page of the process's locale, under the
// two locales every Linux system has: the C locale (ASCII) and C.UTF-8.
#include <gtest/gtest.h>

#include "CaseName.h"
#include "FakeSink.h"
#include "FakeWhoisServer.h"
#include "LocaleScope.h"
#include "ReplyLines.h"
#include "whois/RenderReply.h"

namespace {

using Lines = std::vector<std::string>;

struct ConversionCase {
    const char* name;
    const char* locale;
    std::string line;
    std::string shown;
};

class LineConversion : public testing::TestWithParam<ConversionCase> {};

TEST_P(LineConversion, ShownInLocaleCodePage) {
    LocaleScope locale(GetParam().locale);
    ASSERT_TRUE(locale.ok());
    EXPECT_EQ(ReplyLineToNarrow(GetParam().line), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    RenderReply, LineConversion,
    testing::Values(
        ConversionCase{"Utf8InUtf8Locale", "C.UTF-8", "\xe6\x97\xa5\xe6\x9c\xac Reykjav\xc3\xadk",
                       "\xe6\x97\xa5\xe6\x9c\xac Reykjav\xc3\xadk"},
        ConversionCase{"Latin1InUtf8LocaleKeepsItsLetters", "C.UTF-8", "Reykjav\xedk \xde\xf3r",
                       "Reykjav\xc3\xadk \xc3\x9e\xc3\xb3r"},
        ConversionCase{"Utf8InAsciiLocaleOneDefaultCharacterPerCharacter", "C",
                       "a\xe6\x97\xa5\xc3\xad"
                       "b",
                       "a??b"},
        ConversionCase{"Latin1InAsciiLocale", "C", "Reykjav\xedk", "Reykjav?k"},
        ConversionCase{"AsciiUnchanged", "C", "Domain: EXAMPLE.COM\r", "Domain: EXAMPLE.COM\r"},
        // A replacement character the server sent is text like any other...
        ConversionCase{"ReplacementCharacterSentAsUtf8Stays", "C.UTF-8",
                       "a\xef\xbf\xbd"
                       "b",
                       "a\xef\xbf\xbd"
                       "b"},
        // ...but beside a byte that is not UTF-8 the whole line is ISO 8859-1.
        ConversionCase{"ReplacementCharacterBesideALatin1Byte", "C.UTF-8", "\xef\xbf\xbd\xe9",
                       "\xc3\xaf\xc2\xbf\xc2\xbd\xc3\xa9"},
        ConversionCase{"AsciiUnchangedInUtf8Locale", "C.UTF-8", "% 100%s\t", "% 100%s\t"},
        // Separators and bidirectional controls show as ASCII marks, so a
        // remark cannot break the box's lines or turn an address around, in
        // any locale.
        ConversionCase{"LineSeparatorMarked", "C.UTF-8",
                       "a\xe2\x80\xa8"
                       "b",
                       "a[U+2028]b"},
        ConversionCase{"ParagraphSeparatorMarkedInAsciiLocale", "C",
                       "a\xe2\x80\xa9"
                       "b",
                       "a[U+2029]b"},
        ConversionCase{"OverrideMarkedBesideOtherLetters", "C.UTF-8",
                       "\xc3\xa9\xe2\x80\xae"
                       "moc.x",
                       "\xc3\xa9[U+202E]moc.x"},
        ConversionCase{"OverrideMarkedInAsciiLocale", "C",
                       "\xc3\xa9\xe2\x80\xae"
                       "moc.x",
                       "?[U+202E]moc.x"},
        ConversionCase{"IsolatesMarked", "C.UTF-8",
                       "\xe2\x81\xa6"
                       "a\xe2\x81\xa9",
                       "[U+2066]a[U+2069]"},
        // In a line that is not UTF-8 the same bytes are two Latin-1
        // letters around a C1 control, which alone is marked.
        ConversionCase{"SameBytesInALatin1LineAreLettersAndAControl", "C.UTF-8", "\xe2\x80\xae\xff",
                       "\xc3\xa2[U+0080]\xc2\xae\xc3\xbf"}),
    CaseName());

TEST(RenderReply, SeparatorInsideAReplyLineIsNoLineBreak) {
    LocaleScope locale("C.UTF-8");
    ASSERT_TRUE(locale.ok());
    FakeSink sink;
    RenderReply(
        "Registrar: A\xe2\x80\xa8"
        "Registrar: B\nok\n",
        sink);
    EXPECT_EQ(sink.Calls(), (Lines{"Registrar: A[U+2028]Registrar: B", "ok", ""}));
}

// Lines are judged one by one: a Latin-1 line does not make its valid
// neighbours Latin-1 too.
TEST(RenderReply, EachLineDecodedOnItsOwn) {
    LocaleScope locale("C.UTF-8");
    ASSERT_TRUE(locale.ok());
    FakeSink sink;
    RenderReply("caf\xc3\xa9\ncaf\xe9\n", sink);
    EXPECT_EQ(sink.Calls(), (Lines{"caf\xc3\xa9", "caf\xc3\xa9", ""}));
}

TEST(RenderReply, RealUtf8ReplyShownUnchangedInUtf8Locale) {
    LocaleScope locale("C.UTF-8");
    ASSERT_TRUE(locale.ok());
    const std::string reply = ReadReplyFile("utf8_jprs_jprs.jp_japanese_2020_crlf.txt");
    ASSERT_FALSE(reply.empty());
    FakeSink sink;
    RenderReply(reply.c_str(), sink);
    EXPECT_EQ(sink.Calls(), ReplyLines(reply));
}

TEST(RenderReply, RealLatin1ReplyKeepsItsAccentedLetters) {
    LocaleScope locale("C.UTF-8");
    ASSERT_TRUE(locale.ok());
    const std::string reply = ReadReplyFile("latin1_isnic_isnic.is_2014.txt");
    ASSERT_NE(reply.find("Reykjav\xedk"), std::string::npos);
    FakeSink sink;
    RenderReply(reply.c_str(), sink);
    const std::string transcript = sink.Transcript();
    EXPECT_NE(transcript.find("Reykjav\xc3\xadk"), std::string::npos);
    EXPECT_EQ(transcript.find("\xef\xbf\xbd"), std::string::npos);  // no U+FFFD anywhere
    EXPECT_EQ(sink.Calls().size(), ReplyLines(reply).size());
}

}  // namespace
