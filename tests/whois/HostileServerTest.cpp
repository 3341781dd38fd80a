// Whole lookups against servers that misbehave: replies past the 64 KiB
// buffer, endless lines, zero bytes, bytes that are not UTF-8, referral lines
// that are too long, unterminated, CRLF-ended or cut by the buffer, and
// servers that break off or trickle past the time limit. Each case states
// every call the window must receive, built from the case's own bytes.
//
// Hostile servers covered elsewhere, and not repeated here:
// - a server that names itself: LookupWorkerTest's ThreeServerChainOfRealReplies
//   (exact transcript; the registrar names itself) and ReferralLoop/NamesItself*;
// - two servers that name each other: ReferralLoop/SecondReferBackToFirst;
// - a CRLF referral line: ThreeServerChainOfRealReplies (the registry's real
//   CRLF reply names the registrar);
// - a refused port, a reset mid-reply, a silent server and a name that does
//   not resolve, as the first server: FailedEnd/*, SecondExchangeTimesOut (the
//   silent server on the real clock) and UnresolvableFirstServer...;
// - a trickle past the limit on the real clock:
//   Exchange.TrickleLongerThanTheLimitTimesOutThoughDataArrives;
// - what the client holds of a 300-byte host, an unterminated referral, a zero
//   byte and an endless stream: ExchangeTest's Replies table and
//   EndlessReplyStopsAtAFullBuffer.
// The rows below add the whole lookup's transcript for those and the cases
// nothing else has.
#include <gtest/gtest.h>
#include <settings/BuildSettings.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "CaseName.h"
#include "FakeClock.h"
#include "FakeSink.h"
#include "FakeWhoisServer.h"
#include "LocaleScope.h"
#include "LoopbackRoutes.h"
#include "ReplyLines.h"
#include "TestSockets.h"
#include "WorkerCalls.h"
#include "platform/core/NamedEvent.h"
#include "platform/core/Thread.h"
#include "whois/LookupJob.h"
#include "whois/QueryType.h"
#include "whois/StopSignal.h"

namespace {

using namespace std::chrono_literals;

constexpr char kFirst[] = "first.example";
constexpr char kSecond[] = "second.example";
const std::string kRegistry = kRegistryWhoisServer;
constexpr char kQuery[] = "example.com";

// The most of a reply the client keeps: its buffer less the ending zero byte.
constexpr std::size_t kHeld = 65534;

const std::string kSecondReply = "second reply\n";
const std::string kReferralToSecond = std::string("whois:        ") + kSecond + "\n";

// Numbered 64-byte lines filling exactly `bytes` bytes, so that any cut or
// lost line shows in the transcript. The last line is cut short to fit.
std::string NumberedLines(std::size_t bytes) {
    std::string text;
    for (unsigned number = 1; text.size() < bytes; ++number) {
        char line[65];
        std::snprintf(line, sizeof(line), "line %06u %-51s\n", number, "of a long reply");
        text += line;
    }
    text.resize(bytes);
    return text;
}

std::string Repeated(const std::string& chunk, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) {
        text += chunk;
    }
    text.resize(bytes);
    return text;
}

// Bytes read as ISO 8859-1 and written as UTF-8, as a line that is not UTF-8
// shows in a UTF-8 locale.
std::string Latin1AsUtf8(const std::string& latin1) {
    std::string utf8;
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

// The lines of what the client holds of a reply: at most kHeld bytes, read up
// to the first zero byte.
Calls HeldLines(const std::string& reply) {
    const std::string held = reply.substr(0, kHeld);
    return ReplyLines(held.substr(0, held.find('\0')));
}

Calls FirstPass(const Calls& lines) {
    return Join({Banner(kFirst), lines});
}

Calls SecondPass(const std::string& server) {
    return Join({Banner(server), ReplyLines(kSecondReply)});
}

const Calls kFinished = {FakeSink::kFinished, FakeSink::kIdle};

Calls Failed(const char* text) {
    return {text, FakeSink::kIdle};
}

// --- the cases' bytes -----------------------------------------------------------

const std::string kReply100KiB = NumberedLines(100 * 1024);
const std::string kReplyOverByOne = NumberedLines(kHeld + 1);
const std::string kReplyFillingTheBuffer = NumberedLines(kHeld);
const std::string kEndlessChunk = "endless line\n";
const std::string kLine100KiB(100 * 1024, 'L');

// The referral line starts 20 bytes before the buffer ends: the client holds
// "whois:        second" and loses ".example\n".
const std::string kReferralCutByTheBuffer =
    NumberedLines(kHeld - 20) + kReferralToSecond + NumberedLines(1000);
// The referral line's line feed is the last byte the client holds.
const std::string kReferralEndingAtTheBuffer =
    NumberedLines(kHeld - kReferralToSecond.size()) + kReferralToSecond + NumberedLines(1000);
const std::string kReferralPastTheBuffer = kReply100KiB + kReferralToSecond;

const std::string kZeroInside =
    std::string("before\nzero:", 12) + '\0' + kReferralToSecond + "after\n";
const std::string kZeroFirst = std::string(1, '\0') + kReferralToSecond;

// Latin-1 letters, a byte no UTF-8 starts with, an overlong '/', a surrogate
// and a cut-off sequence, each on a line of its own, between valid UTF-8.
const std::string kNotUtf8Lines[] = {"Reykjav\xedk", "\xff\xfe", "\xc0\xaf", "\xed\xa0\x80",
                                     "euro \xe2\x82"};
const std::string kValidUtf8Line = "caf\xc3\xa9 \xe6\x97\xa5\xf0\x9f\x98\x80";
const std::string kMixedUtf8 = kValidUtf8Line + "\n" + kNotUtf8Lines[0] + "\n" + kNotUtf8Lines[1] +
                               "\n" + kNotUtf8Lines[2] + "\n" + kNotUtf8Lines[3] + "\n" +
                               kNotUtf8Lines[4] + "\n" + kReferralToSecond;

const std::string kHost300(300, 'h');
const std::string kReferralHost300 = "Whois Server: " + kHost300 + "\r\nmore\n";

const std::string kReferralWithoutLineFeed =
    std::string("Domain: example.com\nwhois:        ") + kSecond;

const std::string kCrlfReferralToRegistry =
    "Domain: example.com\r\nwhois:        " + kRegistry + " \r\n\r\n";

const std::string kTrickled = kReferralToSecond + NumberedLines(4000);
const std::string kResetAfterReferral = kReferralToSecond + "Domain: EXAMPL";

constexpr char kUnresolvable[] = "no-such-host.invalid";
const std::string kReferralToUnresolvable = std::string("whois:        ") + kUnresolvable + "\n";

// --- the table ----------------------------------------------------------------

using Requests = std::vector<std::string>;
const Requests kNotAsked;
const Requests kAskedPlain = {std::string(kQuery) + "\r\n"};

struct HostileCase {
    const char* name;
    ServerScript first;    // what first.example does with the lookup's request
    Calls expected;        // every call the window receives, in order
    Requests secondAsked;  // what the next server (second.example or the registry) receives
    // 0: the real clock. Otherwise a clock that moves on this many ms each
    // time it is read, so the 8 s limit passes within a few receive attempts.
    std::uint32_t clockStep;
    std::string printed;  // the start of what goes to standard output
};

// A failing row is named by its name, not by the bytes of its fields.
void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr std::uint32_t kRealClock = 0;
const std::string kNothingPrinted;

const HostileCase kCases[] = {
    // --- 64 KiB and more: the client keeps 65534 bytes and reads no further.
    {"ReplyFillingTheBufferExactly", ServerScript::Reply(kReplyFillingTheBuffer),
     Join({FirstPass(ReplyLines(kReplyFillingTheBuffer)), kFinished}), kNotAsked, kRealClock,
     kNothingPrinted},
    {"ReplyOneByteOverTheBuffer", ServerScript::Reply(kReplyOverByOne),
     Join({FirstPass(HeldLines(kReplyOverByOne)), kFinished}), kNotAsked, kRealClock,
     kNothingPrinted},
    {"Reply100KiB", ServerScript::Reply(kReply100KiB),
     Join({FirstPass(HeldLines(kReply100KiB)), kFinished}), kNotAsked, kRealClock, kNothingPrinted},
    {"EndlessReply", ServerScript::EndlessStream(kEndlessChunk),
     Join({FirstPass(ReplyLines(Repeated(kEndlessChunk, kHeld))), kFinished}), kNotAsked,
     kRealClock, kNothingPrinted},
    {"SingleLineOf100KiB", ServerScript::Reply(kLine100KiB),
     Join({FirstPass({kLine100KiB.substr(0, kHeld)}), kFinished}), kNotAsked, kRealClock,
     kNothingPrinted},
    {"ReferralPastTheBufferNotFollowed", ServerScript::Reply(kReferralPastTheBuffer),
     Join({FirstPass(HeldLines(kReferralPastTheBuffer)), kFinished}), kNotAsked, kRealClock,
     kNothingPrinted},
    {"ReferralCutByTheBufferNotFollowed", ServerScript::Reply(kReferralCutByTheBuffer),
     Join({FirstPass(HeldLines(kReferralCutByTheBuffer)), kFinished}), kNotAsked, kRealClock,
     kNothingPrinted},
    {"ReferralEndingAtTheBufferFollowed", ServerScript::Reply(kReferralEndingAtTheBuffer),
     Join({FirstPass(HeldLines(kReferralEndingAtTheBuffer)), SecondPass(kSecond), kFinished}),
     kAskedPlain, kRealClock, kNothingPrinted},

    // --- zero bytes end the text; what follows, referral included, is unseen.
    {"ZeroByteInsideHidesTheRest", ServerScript::Reply(kZeroInside),
     Join({FirstPass({"before", "zero:"}), kFinished}), kNotAsked, kRealClock, kNothingPrinted},
    {"ZeroByteFirst", ServerScript::Reply(kZeroFirst), Join({FirstPass({""}), kFinished}),
     kNotAsked, kRealClock, kNothingPrinted},

    // --- bytes that are not UTF-8 show as ISO 8859-1, line by line, and do
    // not hide a referral behind them.
    {"InvalidUtf8ShownAsLatin1", ServerScript::Reply(kMixedUtf8),
     Join({FirstPass({kValidUtf8Line, Latin1AsUtf8(kNotUtf8Lines[0]),
                      Latin1AsUtf8(kNotUtf8Lines[1]), Latin1AsUtf8(kNotUtf8Lines[2]),
                      // An encoded surrogate and a cut-off euro sign end
                      // in bytes that are C1 controls in ISO 8859-1.
                      "\xc3\xad\xc2\xa0[U+0080]", "euro \xc3\xa2[U+0082]",
                      kReferralToSecond.substr(0, kReferralToSecond.size() - 1), ""}),
           SecondPass(kSecond), kFinished}),
     kAskedPlain, kRealClock, kNothingPrinted},

    // --- referral lines.
    {"ReferralHostOf300BytesNotFollowed", ServerScript::Reply(kReferralHost300),
     Join({FirstPass(ReplyLines(kReferralHost300)), kFinished}), kNotAsked, kRealClock,
     kNothingPrinted},
    {"ReferralWithoutLineFeedFollowed", ServerScript::Reply(kReferralWithoutLineFeed),
     Join({FirstPass(ReplyLines(kReferralWithoutLineFeed)), SecondPass(kSecond), kFinished}),
     kAskedPlain, kRealClock, kNothingPrinted},
    // The host is read without its blank and carriage return, so the registry
    // is recognised and gets its keyword.
    {"CrlfReferralToTheRegistryGetsItsKeyword",
     ServerScript::Reply(kCrlfReferralToRegistry),
     Join({FirstPass(ReplyLines(kCrlfReferralToRegistry)), SecondPass(kRegistry), kFinished}),
     {std::string("domain ") + kQuery + "\r\n"},
     kRealClock,
     kNothingPrinted},
    {"ReferralToANameThatDoesNotResolve", ServerScript::Reply(kReferralToUnresolvable),
     Join({FirstPass(ReplyLines(kReferralToUnresolvable)), Banner(kUnresolvable),
           Failed("Error socket!")}),
     kNotAsked, kRealClock,
     std::string("Invalid address ") + kUnresolvable + ", getaddrinfo() failed"},

    // --- servers that break off: nothing of the partial reply is shown and
    // its referral is not followed.
    {"TricklePastTheTimeLimit", ServerScript::Trickle(kTrickled, 16, 30ms),
     Join({Banner(kFirst), Failed("Time out!")}), kNotAsked, 1000, kNothingPrinted},
    {"ResetAfterAReferralLine", ServerScript::ResetAfter(kResetAfterReferral),
     Join({Banner(kFirst), Failed("Receive Error!")}), kNotAsked, kRealClock, kNothingPrinted},
};

// Where two lists of calls part. A failure names the first differing call
// rather than printing a thousand lines.
std::string FirstDifference(const Calls& got, const Calls& want) {
    std::size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) {
        ++at;
    }
    if (at == got.size() && at == want.size()) {
        return "none";
    }
    const auto show = [at](const Calls& calls) {
        return at < calls.size() ? testing::PrintToString(calls[at].substr(0, 120))
                                 : std::string("nothing");
    };
    return "call " + std::to_string(at) + ": got " + show(got) + ", expected " + show(want) + " (" +
           std::to_string(got.size()) + " calls, " + std::to_string(want.size()) + " expected)";
}

class HostileServer : public testing::TestWithParam<HostileCase> {
  protected:
    // The stop signal exists and is clear, as after the window's first lookup.
    NamedEvent stop = NamedEvent::CreateOrOpen(StopSignalName());
    // Lines that are not ASCII are compared as a UTF-8 desktop shows them.
    LocaleScope locale{"C.UTF-8"};
};

TEST_P(HostileServer, ExactTranscriptAndTheLookupEnds) {
    const HostileCase& c = GetParam();
    if (c.first.Resets() && !ConnectionsCanBeReset()) {
        GTEST_SKIP()
            << "this system closes a zero-linger socket in order, so no reset can be staged";
    }
    ASSERT_TRUE(locale.ok());
    const FakeWhoisServer first(c.first);
    const FakeWhoisServer second(ServerScript::Reply(kSecondReply));
    ASSERT_TRUE(first.IsListening() && second.IsListening());
    LoopbackRoutes routes;
    routes.Route(kFirst, first).Route(kSecond, second).Route(kRegistry, second);

    auto sink = std::make_shared<FakeSink>();
    auto* job = new LookupJob{LookupRequest{kQuery, QueryType::Domain, kFirst, 1}, sink, {}};
    job->seams.resolve = routes.Resolver();
    if (c.clockStep != 0) {
        job->seams.tick = SteppingClock(c.clockStep);
    }

    testing::internal::CaptureStdout();
    ASSERT_TRUE(BeginThread(&LookupWorker, job));
    // Every case ends with the window made idle; a lookup that hangs fails
    // here instead of holding the test.
    const bool ended = sink->WaitForIdle(30s);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ended) << "the lookup did not end; calls so far: " << sink->Calls().size();

    EXPECT_EQ(FirstDifference(sink->Calls(), c.expected), "none");
    EXPECT_TRUE(sink->Transcript() == TranscriptOf(c.expected));
    EXPECT_EQ(first.Requests(), kAskedPlain);
    EXPECT_EQ(second.Requests(), c.secondAsked);
    if (c.printed.empty()) {
        EXPECT_EQ(printed, "");
    } else {
        EXPECT_EQ(printed.rfind(c.printed, 0), 0u) << printed;
    }
}

INSTANTIATE_TEST_SUITE_P(LookupWorker, HostileServer, testing::ValuesIn(kCases), CaseName());

}  // namespace
