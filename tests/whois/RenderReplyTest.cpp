// Turning a reply into lines of the output box.
#include <gtest/gtest.h>

#include "CaseName.h"
#include "FakeSink.h"
#include "FakeWhoisServer.h"
#include "LocaleScope.h"
#include "ReplyLines.h"
#include "whois/AppendOutput.h"
#include "whois/FailureText.h"
#include "whois/RenderReply.h"

namespace {

using Lines = std::vector<std::string>;

// Checks how RenderReply cuts a reply into lines, marks control characters and reacts to a
// refusing sink, and checks the AppendOutput and FailureText helpers. A FakeSink stands in for the
// output box and records each line offered to it, so most tests render a reply and compare Calls()
// with the expected lines in order. AcceptOnly() makes the sink refuse, which has to come back as
// a false result.
struct SplitCase {
    const char* name;
    std::string reply;
    Lines lines;
};

class SplitIntoLines : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitIntoLines, OneAppendPerLine) {
    FakeSink sink;
    // The reply goes in as a C string, so a row with a zero byte inside would end there.
    EXPECT_TRUE(RenderReply(GetParam().reply.c_str(), sink));
    EXPECT_EQ(sink.Calls(), GetParam().lines);
}

// 5004 bytes, well past 4095. The different tail makes a line that was cut short or split show up
// in the comparison.
const std::string kLongLine = std::string(5000, 'L') + "|end";

// A reply with n line feeds gives n + 1 appends: "A\nB\n" has two and gives "A", "B" and an empty
// third line. Even the empty reply appends one empty line.
INSTANTIATE_TEST_SUITE_P(
    RenderReply, SplitIntoLines,
    testing::Values(
        SplitCase{"TwoLines", "A\nB", {"A", "B"}},
        SplitCase{"EndingLineFeedGivesEmptyLastLine", "A\nB\n", {"A", "B", ""}},
        SplitCase{"NoLineFeed", "AB", {"AB"}}, SplitCase{"Empty", "", {""}},
        SplitCase{"OnlyLineFeeds", "\n\n", {"", "", ""}},
        SplitCase{"CarriageReturnsStayInTheirLines", "a\r\nb\r\n", {"a\r", "b\r", ""}},
        SplitCase{"PercentSignsShownLiterally", "100% %s %d %n\n", {"100% %s %d %n", ""}},
        SplitCase{
            "LineLongerThan4095BytesWhole", "x\n" + kLongLine + "\ny", {"x", kLongLine, "y"}}),
    CaseName());

TEST(RenderReply, TranscriptOfCrlfReplyHasCarriageReturnBeforeEachLineBreak) {
    FakeSink sink;
    RenderReply("a\r\nb\r\n", sink);
    // Each line keeps its own carriage return, and the transcript adds "\r\n" after it: "a\r"
    // becomes "a\r\r\n", and the empty last line adds a bare "\r\n".
    EXPECT_EQ(sink.Transcript(), "a\r\r\nb\r\r\n\r\n");
}

TEST(RenderReply, StopsAtTheFirstRefusedLine) {
    FakeSink sink;
    sink.AcceptOnly(2);
    EXPECT_FALSE(RenderReply("1\n2\n3\n4\n", sink));
    // Two accepted, the third refused, nothing after it.
    EXPECT_EQ(sink.Calls(), (Lines{"1", "2", "3"}));
}

// A whois reply's C0 controls other than the tab show as marks, so that a
// transcript printed on a terminal replays none of a server's escapes; the
// carriage returns that end a line are its line break and stay.
struct ControlCase {
    const char* name;
    std::string reply;  // as the server sent it
    // The lines as the sink must receive them. A carriage return is kept only in the run that ends
    // a line; before other text it becomes [U+000D].
    Lines shown;
};

class ControlsInWhois : public testing::TestWithParam<ControlCase> {};

TEST_P(ControlsInWhois, ShowAsMarks) {
    // Needs a name, so that the locale lasts until the end of the test. The rows with accented
    // letters expect UTF-8 bytes, which the C locale could not show.
    const LocaleScope locale("C.UTF-8");
    ASSERT_TRUE(locale.ok());
    FakeSink sink;
    ASSERT_TRUE(RenderReply(GetParam().reply.c_str(), sink));
    EXPECT_EQ(sink.Calls(), GetParam().shown);
}

// Where a letter that is also a hex digit follows an escape, the literal is split, as in "\x07"
// "b"; written together, the compiler would read \x07b as one number.
INSTANTIATE_TEST_SUITE_P(
    VisibleText, ControlsInWhois,
    testing::Values(ControlCase{"EscapeSequence",
                                "a\x1b[2J\x1b]0;title\x07"
                                "b\r\n",
                                {"a[U+001B][2J[U+001B]]0;title[U+0007]b\r", ""}},
                    ControlCase{"Backspaces",
                                "pass\b\b\b\bword\n",
                                {"pass[U+0008][U+0008][U+0008][U+0008]word", ""}},
                    ControlCase{"LoneCarriageReturn",
                                "Registrant: safe\revil\r\n",
                                {"Registrant: safe[U+000D]evil\r", ""}},
                    ControlCase{"CarriageReturnAtTheStart", "\rx", {"[U+000D]x"}},
                    ControlCase{"CarriageReturnsEndingALine", "a\r\r\nb\r", {"a\r\r", "b\r"}},
                    ControlCase{"OnlyCarriageReturns", "\r\r\n\r", {"\r\r", "\r"}},
                    ControlCase{"TabStays", "Name:\tvalue\n", {"Name:\tvalue", ""}},
                    ControlCase{"EveryOtherC0Control",
                                "\x01\x0b\x0c\x0e\x1f.",
                                {"[U+0001][U+000B][U+000C][U+000E][U+001F]."}},
                    ControlCase{"InAUtf8Line", "caf\xc3\xa9\x1b[m", {"caf\xc3\xa9[U+001B][m"}},
                    ControlCase{"InALatin1Line", "Reykjav\xedk\x07", {"Reykjav\xc3\xadk[U+0007]"}}),
    CaseName());

// What the real servers sent holds no such control: each line is shown
// byte for byte as it came, its carriage return included.
TEST(ControlsInWhois, RealRepliesStayAsTheyCame) {
    const LocaleScope locale("C.UTF-8");
    ASSERT_TRUE(locale.ok());
    for (const char* file :
         {"arin_ip_144_referral-apnic_2014.txt", "iana_com-tld-query_2017.txt",
          "registrar_markmonitor_google.com_2017.txt", "utf8_jprs_jprs.jp_japanese_2020_crlf.txt",
          "verisign_com_notfound_2020_crlf.txt", "verisign_com_registered_google_2020_crlf.txt"}) {
        SCOPED_TRACE(file);
        const std::string reply = ReadReplyFile(file);
        // An empty reply would render as one empty line and the loop below would expect just that,
        // so the test would pass without checking anything.
        ASSERT_FALSE(reply.empty());
        Lines lines;
        for (std::size_t start = 0;;) {
            const std::size_t end = reply.find('\n', start);
            // For the last piece end is npos, and npos - start is still larger than what remains,
            // so substr stops at the end of the reply. The piece is stored before the break, or
            // the text after the last line feed would be lost.
            lines.push_back(reply.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        FakeSink sink;
        ASSERT_TRUE(RenderReply(reply.c_str(), sink));
        EXPECT_EQ(sink.Calls(), lines);
    }
}

TEST(AppendOutput, FormatsOneLineAndPassesTheSinksAnswer) {
    FakeSink sink;
    EXPECT_TRUE(AppendOutput(sink, "\tResult from server: %s", "whois.example.com"));
    EXPECT_TRUE(AppendOutput(sink, "%s", ""));
    const std::string longText(10000, 'z');
    EXPECT_TRUE(AppendOutput(sink, "%s", longText.c_str()));
    // The limit counts the calls already made: three lines were accepted above, so the next one is
    // refused, yet still recorded.
    sink.AcceptOnly(3);
    EXPECT_FALSE(AppendOutput(sink, "%s", "refused"));
    EXPECT_EQ(sink.Calls(),
              (Lines{"\tResult from server: whois.example.com", "", longText, "refused"}));
}

struct FailureTextCase {
    const char* name;
    int code;
    std::string text;
};

class FailureTexts : public testing::TestWithParam<FailureTextCase> {};

TEST_P(FailureTexts, TextOfEachCode) {
    EXPECT_EQ(FailureText(GetParam().code), GetParam().text);
}

// Codes 100 to 103 have their own texts; 104, 0 and -1 check that the values around them fall back
// to the general one. The comparison is exact, spelling included.
INSTANTIATE_TEST_SUITE_P(LookupWorker, FailureTexts,
                         testing::Values(FailureTextCase{"Timeout", 100, "Time out!"},
                                         FailureTextCase{"SocketError", 101, "Error socket!"},
                                         FailureTextCase{"ReceiveError", 102, "Receive Error!"},
                                         FailureTextCase{"Canceled", 103, "User canceled!"},
                                         FailureTextCase{"Zero", 0, "Unknow Error!"},
                                         FailureTextCase{"JustPastTheCodes", 104, "Unknow Error!"},
                                         FailureTextCase{"Negative", -1, "Unknow Error!"}),
                         CaseName());

}  // namespace
