// Turning a reply into lines of the output box.
#include <gtest/gtest.h>

#include "CaseName.h"
#include "FakeSink.h"
#include "FakeWhoisServer.h"
#include "ReplyLines.h"
#include "whois/AppendOutput.h"
#include "whois/FailureText.h"
#include "whois/RenderReply.h"

namespace {

using Lines = std::vector<std::string>;

// A reply and the exact appends it must cause. The reply reaches RenderReply through c_str(), so a
// case with an embedded NUL would be cut there.
struct SplitCase {
    const char* name;
    std::string reply;
    Lines lines;
};

class SplitIntoLines : public testing::TestWithParam<SplitCase> {};

// Compares the whole call list, so a missing, extra or merged append fails; the true result says
// that the sink refused no line.
TEST_P(SplitIntoLines, OneAppendPerLine) {
    FakeSink sink;
    EXPECT_TRUE(RenderReply(GetParam().reply.c_str(), sink));
    EXPECT_EQ(sink.Calls(), GetParam().lines);
}

// 5004 bytes, with a marker at the end so that a line cut short or split shows up in the
// comparison.
const std::string kLongLine = std::string(5000, 'L') + "|end";

// N line feeds give N+1 lines: "\n\n" gives three empty ones, and an empty reply still gives one.
// The percent case would come out garbled if a line were used as a format string instead of an
// argument.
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

// The lines are "a\r", "b\r" and "", and the transcript puts "\r\n" after each, which doubles the
// carriage return behind a and b.
TEST(RenderReply, TranscriptOfCrlfReplyHasCarriageReturnBeforeEachLineBreak) {
    FakeSink sink;
    RenderReply("a\r\nb\r\n", sink);
    EXPECT_EQ(sink.Transcript(), "a\r\r\nb\r\r\n\r\n");
}

// The sink records a refused call too, hence three entries for two accepted lines. Neither "4" nor
// the empty piece after the last line feed may reach it.
TEST(RenderReply, StopsAtTheFirstRefusedLine) {
    FakeSink sink;
    sink.AcceptOnly(2);
    EXPECT_FALSE(RenderReply("1\n2\n3\n4\n", sink));
    // Two accepted, the third refused, nothing after it.
    EXPECT_EQ(sink.Calls(), (Lines{"1", "2", "3"}));
}

TEST(AppendOutput, FormatsOneLineAndPassesTheSinksAnswer) {
    FakeSink sink;
    EXPECT_TRUE(AppendOutput(sink, "\tResult from server: %s", "whois.example.com"));
    EXPECT_TRUE(AppendOutput(sink, "%s", ""));
    const std::string longText(10000, 'z');
    EXPECT_TRUE(AppendOutput(sink, "%s", longText.c_str()));
    // The limit counts the three appends already made, so the very next one is refused. It still
    // appears in the recorded calls.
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

// Codes 100 to 103 have a text of their own; the values on either side, zero and negatives share
// one fallback. Texts are compared exactly, so rewording one means changing its row here.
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
