// Replies no honest server sends: each ends as "not RDAP JSON" (nullopt) or
// as sane lines, and whatever the renderer cannot place is still shown.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "RdapSamples.h"
#include "whois/rdap/RdapLines.h"
#include "whois/rdap/RdapReply.h"

namespace {

using Lines = std::vector<std::string>;

// The rows use it both for bodies too large to write out and for expected lines, where the count
// is a division that rounds down, so a character that does not fit whole is not expected. Zero
// times gives an empty string.
std::string Repeat(const std::string& piece, std::size_t times) {
    std::string text;
    // One allocation for the whole text: 50,000 copies of a four-byte piece take 200,000 bytes at
    // once, where growing step by step would copy the text again and again.
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// An object with `members` members "m0": 0, "m1": 1, ...
std::string WideObject(std::size_t members) {
    std::string text = "{";
    for (std::size_t i = 0; i < members; ++i) {
        // The comma goes before each member but the first, so two members give {"m0":0,"m1":1} and
        // none gives {}. The keys must differ: a repeated key keeps only its last value, as the
        // DuplicateKeysKeepTheLast row shows, and the object would then hold fewer members than
        // asked for.
        text += (i ? ",\"m" : "\"m") + std::to_string(i) + "\":" + std::to_string(i);
    }
    return text + "}";
}

// `depth` arrays inside one another under a member the renderer does not know.
std::string NestedArrays(std::size_t depth) {
    // The outer object is itself one level, so depth - 1 arrays go inside it: a depth of 3 gives
    // {"x":[[]]}. Depth must be at least 2 for valid JSON, since 1 leaves the member without a
    // value, and 0 would wrap the unsigned subtraction round to a huge length.
    return R"({"x":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

// One row of the three tables below. A row gives its text either in body or through makeBody,
// which wins when both are set; rows with makeBody leave body empty. Rows that stop after mustHold
// get a null makeBody from its default.
struct HostileCase {
    const char* name;
    // A std::string and not a pointer, because a body may hold a zero byte. Such a row must pass
    // the length itself: in RawZeroByteInString the text is 16 bytes with the zero as the 13th,
    // and without the 16 it would end after the letter a.
    std::string body;
    bool rendered;   // false: nullopt expected
    // Not looked at when rendered is false. Left empty for a readable reply, as in
    // HugeArrayOfEmptyEntities, it pins no particular line and leaves the checks made on every
    // line.
    Lines mustHold;  // lines that must appear, in order
    // Makes a large body when the test runs, not in every test process.
    std::string (*makeBody)() = nullptr;
};

// Shared by the Malformed, Size and WrongTypes tables, so one test body judges all their rows. The
// plain TEST of the same name at the end takes no row; GoogleTest keeps the tables apart from it
// by their prefix, as in Malformed/HostileJson.
class HostileJson : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileJson, GivesNulloptOrSaneLines) {
    const std::optional<RdapReply> reply =
        RenderRdapReply(GetParam().makeBody ? GetParam().makeBody() : GetParam().body);
    // Checked in both directions: refusing a reply that should be readable fails just as accepting
    // a broken one does. It must stop the test, since checking lines after a wrong outcome would
    // only add noise.
    ASSERT_EQ(reply.has_value(), GetParam().rendered);
    if (reply) {
        ExpectSingleLines(reply->lines);
        // Other lines may stand between the expected ones: WidestObjectAllowed names m0 and m199
        // and leaves out those in between. This is why a row here can name only the lines it is
        // about.
        EXPECT_TRUE(ContainsInOrder(reply->lines, GetParam().mustHold));
        for (const std::string& line : reply->lines) {
            // The limit counts bytes, not characters, and includes the mark put on a cut line. A
            // cut Handle line fills it exactly: 8 bytes of "Handle: ", then the text, then
            // kCutLineMark. So equal is allowed, and the expected lines subtract 8 and the size of
            // the mark.
            EXPECT_LE(line.size(), kMaxRdapLineBytes);
            // mustHold can only ask for lines that are there, so a member that must stay hidden
            // needs its own check. The ConformanceString row depends on it: its expected Handle
            // line would be found even if the member were listed after it.
            EXPECT_EQ(line.find("rdapConformance"), std::string::npos) << line;
        }
    }
}

// The "Other members:" section a value of the wrong shape lands in.
Lines Listed(const std::string& line) {
    // For rows where one stray value gives one line. Rows that also expect ordinary lines, or an
    // object written out member by member as in EventActionNumber, spell out the heading
    // themselves.
    return {"Other members:", line};
}

// Where a bad byte stands decides the outcome: inside a string it becomes U+FFFD (ef bf bd) and
// the reply is kept, outside one the reply is refused. Zero bytes differ by form: a raw one is
// refused, an escaped one becomes a space. In HighSurrogateBeforeAnotherHigh the first half is
// replaced alone and the next two still pair up as f0 9f 98 80. The expected text of
// LoneSurrogateEscape is split in two because a b straight after \xbd would be read as part of the
// hex escape.
INSTANTIATE_TEST_SUITE_P(
    Malformed, HostileJson,
    testing::Values(
        HostileCase{"Empty", "", false, {}},
        HostileCase{"Truncated", R"({"objectClassName":"domain","ldhName":"a.exa)", false, {}},
        HostileCase{"TopLevelArray", R"([{"ldhName":"a.example"}])", false, {}},
        HostileCase{"TopLevelString", R"("a.example")", false, {}},
        HostileCase{"TrailingGarbage", R"({"ldhName":"a.example"} x)", false, {}},
        HostileCase{"RawZeroByteInString", std::string("{\"handle\":\"a\0b\"}", 16), false, {}},
        HostileCase{"ZeroByteAfterObject", std::string("{}\0", 3), false, {}},
        // A byte that is no UTF-8 costs one character, not the record.
        HostileCase{
            "InvalidUtf8", "{\"handle\":\"Reykjav\xedk\"}", true, {"Handle: Reykjav\xef\xbf\xbdk"}},
        HostileCase{"OverlongUtf8",
                    "{\"handle\":\"\xc0\xaf\"}",
                    true,
                    {"Handle: \xef\xbf\xbd\xef\xbf\xbd"}},
        // One replacement for each byte that starts no character.
        HostileCase{"CutOffSequenceInAKey",
                    "{\"x\xe2\x80\":1}",
                    true,
                    {"Other members:", "x\xef\xbf\xbd\xef\xbf\xbd: 1"}},
        HostileCase{"EncodedSurrogate",
                    "{\"name\":\"\xed\xa0\x80\"}",
                    true,
                    {"Name: \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"}},
        HostileCase{"InvalidByteOutsideStrings", "{\"handle\":\"a\"}\xff", false, {}},
        HostileCase{"InvalidByteAsMemberSeparator", "{\"a\":1\xff\"b\":2}", false, {}},
        // Half a surrogate pair costs one character, as an invalid byte does;
        // a whole pair and other escapes are as they were.
        HostileCase{"LoneSurrogateEscape",
                    R"({"handle":"a\ud800b"})",
                    true,
                    {"Handle: a\xef\xbf\xbd"
                     "b"}},
        HostileCase{"LoneLowSurrogateInARemark",
                    R"({"remarks":[{"title":"T","description":["\udc00x"]}],"handle":"h"})",
                    true,
                    {"Handle: h", "Remark: T \xef\xbf\xbdx"}},
        HostileCase{"HighSurrogateBeforeAnotherHigh",
                    R"({"handle":"\ud800\ud83d\ude00"})",
                    true,
                    {"Handle: \xef\xbf\xbd\xf0\x9f\x98\x80"}},
        HostileCase{
            "EscapedBackslashBeforeU", R"({"handle":"\\ud800"})", true, {"Handle: \\ud800"}},
        HostileCase{"EscapedZeroByte", R"({"handle":"a\u0000b"})", true, {"Handle: a b"}}),
    CaseName());

// Limits on depth, body size and members of one object refuse the whole reply, and each is tried
// at the limit and one past it. Limits on line length and line count only cut: 50,001 status
// values less the 30,001 reported as not shown leave 20,000 lines. Some expected lines hold
// literal numbers, such as 30001 and m199, and must be changed by hand with the constants.
// InvalidBytesAtTheCap and LongLineCutOnACharacterBoundary start their three-byte characters one
// byte apart, so the cut meets them at two alignments.
INSTANTIATE_TEST_SUITE_P(
    Size, HostileJson,
    testing::Values(
        HostileCase{"TenThousandArraysDeep",
                    "",
                    false,
                    {},
                    [] { return std::string(10000, '[') + std::string(10000, ']'); }},
        HostileCase{"TenThousandObjectsDeep",
                    "",
                    false,
                    {},
                    [] { return Repeat(R"({"entities":[)", 10000) + Repeat("]}", 10000); }},
        HostileCase{
            "UnclosedTenThousandDeep", "", false, {}, [] { return std::string(10000, '['); }},
        HostileCase{"DeepestAllowed", NestedArrays(kMaxRdapDepth), true, {"Other members:"}},
        HostileCase{"OneLevelTooDeep", NestedArrays(kMaxRdapDepth + 1), false, {}},
        HostileCase{"BracketsInsideStringsAreText",
                    R"({"handle":")" + std::string(10000, '[') + R"("})",
                    true,
                    {"Handle: " + std::string(kMaxRdapLineBytes - 8 - kCutLineMark.size(), '[') +
                     std::string(kCutLineMark)}},
        HostileCase{"FiveMebibyteString",
                    "",
                    false,
                    {},
                    [] { return R"({"handle":")" + std::string(5 * 1024 * 1024, 'a') + R"("})"; }},
        // {"handle":"..."} is 13 bytes around the text.
        HostileCase{
            "ExactlyTheCap",
            "",
            true,
            {"Handle: " + std::string(kMaxRdapLineBytes - 8 - kCutLineMark.size(), 'a') +
             std::string(kCutLineMark)},
            [] { return R"({"handle":")" + std::string(kMaxRdapBodyBytes - 13, 'a') + R"("})"; }},
        // The cap is on what the server sent: replacement characters are
        // three bytes each, and a body at the cap is still read.
        HostileCase{"InvalidBytesAtTheCap",
                    "",
                    true,
                    {"Handle: " +
                     Repeat("\xef\xbf\xbd", (kMaxRdapLineBytes - 8 - kCutLineMark.size()) / 3) +
                     std::string(kCutLineMark)},
                    [] {
                        // The 13 bytes are 11 before the text and 2 after it, which puts the body
                        // exactly at the cap. With each ff replaced by three bytes it grows to
                        // nearly three times that, so a size check made after the replacement
                        // would refuse it.
                        return R"({"handle":")" + std::string(kMaxRdapBodyBytes - 13, '\xff') +
                               R"("})";
                    }},
        // A line is cut before a character it cannot hold whole.
        HostileCase{"LongLineCutOnACharacterBoundary",
                    "",
                    true,
                    {"Handle: a" +
                     Repeat("\xef\xbf\xbd", (kMaxRdapLineBytes - 9 - kCutLineMark.size()) / 3) +
                     std::string(kCutLineMark)},
                    [] { return R"({"handle":"a)" + Repeat("\xef\xbf\xbd", 5000) + R"("})"; }},
        HostileCase{
            "JustOverTheCap",
            "",
            false,
            {},
            [] { return R"({"handle":")" + std::string(kMaxRdapBodyBytes - 12, 'a') + R"("})"; }},
        // 50,001 values: the first kMaxRdapLines shown, then one line for the rest.
        HostileCase{"HugeStatusArrayIsCut",
                    "",
                    true,
                    {"Status: a", "[30001 more lines not shown]"},
                    [] { return R"({"status":[)" + Repeat(R"("a",)", 50000) + R"("a"]})"; }},
        HostileCase{"HugeArrayOfEmptyEntities",
                    "",
                    true,
                    {},
                    [] { return R"({"entities":[)" + Repeat("{},", 100000) + "{}]}"; }},
        HostileCase{"WidestObjectAllowed",
                    "",
                    true,
                    {"Other members:", "m0: 0", "m199: 199"},
                    [] { return WideObject(kMaxRdapObjectMembers); }},
        HostileCase{"OneMemberTooMany",
                    "",
                    false,
                    {},
                    [] { return WideObject(kMaxRdapObjectMembers + 1); }},
        HostileCase{"HundredThousandMembers", "", false, {}, [] { return WideObject(100000); }},
        HostileCase{
            "DuplicateKeysKeepTheLast", R"({"handle":"a","handle":"b"})", true, {"Handle: b"}},
        // Many objects each just within the limit: 60,000 members listed, cut
        // after the heading and 19,999 of them.
        HostileCase{"ManyWideObjects",
                    "",
                    true,
                    {"Other members:", "entities[0].m0: 0", "entities[59].m199: 199"},
                    [] {
                        // Each object is exactly at the member limit, and the reply must still be
                        // read: the limit holds for one object, not for the sum over the reply.
                        // The renderer does not know these members, so each is listed with its
                        // path, such as entities[59].m199.
                        std::string entities;
                        for (int i = 0; i < 60; ++i) {
                            entities += (i ? "," : "") + WideObject(kMaxRdapObjectMembers);
                        }
                        return R"({"entities":[)" + entities + "]}";
                    }}),
    CaseName());

// A value of the wrong type is listed under its path while the rest of the reply is rendered as
// usual: in StatusItemNumber "ok" is still a status and only status[1] is listed. Paths count from
// zero, so entities[0].vcardArray[1][0] is the first property in the card's property list, the
// list being the element after "vcard". Simple values are shown as text, containers as a summary
// such as "list of 2 items, 1 object". NumberOutOfRange is the one row refused outright, as 1e999
// fits no double.
INSTANTIATE_TEST_SUITE_P(
    WrongTypes, HostileJson,
    testing::Values(
        HostileCase{"LdhNameNumber", R"({"ldhName":5})", true, Listed("ldhName: 5")},
        // A member with an empty name matches no row of the tables, however
        // many rows a table has.
        HostileCase{"EmptyMemberNames",
                    R"({"handle":"h","":1,"entities":[{"roles":["technical"],"":"x"}]})",
                    true,
                    {"Handle: h", "Other members:"}},
        HostileCase{"HandleArray", R"({"handle":[]})", true, Listed("handle: empty list")},
        HostileCase{"StatusString", R"({"status":"active"})", true, Listed("status: active")},
        HostileCase{"StatusItemNumber",
                    R"({"status":["ok",1]})",
                    true,
                    {"Status: ok", "Other members:", "status[1]: 1"}},
        HostileCase{"EventsObject", R"({"events":{}})", true,
                    Listed("events: object with 0 members")},
        HostileCase{"EventActionNumber",
                    R"({"events":[{"eventAction":1,"eventDate":"d"}]})",
                    true,
                    {"Other members:", "events[0]: object with 2 members (eventAction, eventDate)",
                     "events[0].eventAction: 1", "events[0].eventDate: d"}},
        HostileCase{"EntitiesString", R"({"entities":"x"})", true, Listed("entities: x")},
        HostileCase{"EntityArray", R"({"entities":[[]]})", true, Listed("entities[0]: empty list")},
        HostileCase{"RolesString",
                    R"({"entities":[{"roles":"registrar","handle":"H"}]})",
                    true,
                    {"Contact Handle: H", "Other members:", "entities[0].roles: registrar"}},
        HostileCase{"VcardNotAList", R"({"entities":[{"vcardArray":["vcard","x"]}]})", true,
                    Listed("entities[0].vcardArray: vcard, x")},
        HostileCase{"VcardPropertyTooShort",
                    R"({"entities":[{"vcardArray":["vcard",[["fn",{}]]]}]})", true,
                    Listed("entities[0].vcardArray[1][0]: list of 2 items, 1 object")},
        HostileCase{"VcardValueObject",
                    R"({"entities":[{"vcardArray":["vcard",[["email",{},"text",{}]]]}]})", true,
                    Listed("entities[0].vcardArray[1][0]: list of 4 items, 2 objects")},
        // Eight parts do not say which is the street: shown in one line.
        HostileCase{"AddressTooManyParts",
                    R"({"entities":[{"vcardArray":["vcard",[["adr",{},"text",)"
                    R"(["a","b","c","d","e","f","g","h"]]]]}]})",
                    true,
                    {"Contact Address: a, b, c, d, e, f, g, h"}},
        HostileCase{"TelTypeNumber",
                    R"({"entities":[{"vcardArray":["vcard",[["tel",{"type":7},"text","+1"]]]}]})",
                    true,
                    {"Contact Phone (7): +1"}},
        HostileCase{"NameserversObject",
                    R"({"nameservers":{"ldhName":"ns"}})",
                    true,
                    {"Other members:", "nameservers: object with 1 member (ldhName)",
                     "nameservers.ldhName: ns"}},
        HostileCase{"NameserverNumber", R"({"nameservers":[1]})", true,
                    Listed("nameservers[0]: 1")},
        HostileCase{
            "IpAddressesString",
            R"({"nameservers":[{"ldhName":"ns","ipAddresses":{"v4":"192.0.2.1"}}]})",
            true,
            {"Name Server: ns", "Other members:", "nameservers[0].ipAddresses.v4: 192.0.2.1"}},
        HostileCase{"SecureDnsArray", R"({"secureDNS":[]})", true, Listed("secureDNS: empty list")},
        HostileCase{"DelegationSignedString", R"({"secureDNS":{"delegationSigned":"yes"}})", true,
                    Listed("secureDNS.delegationSigned: yes")},
        HostileCase{"DsDataObject", R"({"secureDNS":{"dsData":{}}})", true,
                    Listed("secureDNS.dsData: object with 0 members")},
        HostileCase{"DsDigestObject",
                    R"({"secureDNS":{"dsData":[{"keyTag":1,"digest":{}}]}})",
                    true,
                    {"DNSSEC DS Data: 1",
                     "Other members:", "secureDNS.dsData[0].digest: object with 0 members"}},
        HostileCase{"PublicIdsString", R"({"entities":[{"publicIds":"292"}]})", true,
                    Listed("entities[0].publicIds: 292")},
        // One notice sent as an object, not in a list, still reads as a notice.
        HostileCase{"NoticesObject",
                    R"({"notices":{"title":"T","description":["d"]}})",
                    true,
                    {"Notice: T d"}},
        HostileCase{"DescriptionString",
                    R"({"notices":[{"title":"T","description":"x"}]})",
                    true,
                    {"Notice: T", "Other members:", "notices[0].description: x"}},
        HostileCase{"LinkHrefNumber", R"({"links":[{"href":5}]})", true,
                    Listed("links[0]: object with 1 member (href)")},
        HostileCase{"RedactedNameString",
                    R"({"redacted":[{"name":"x","method":"removal"}]})",
                    true,
                    {"Redacted field: redacted", "Other members:", "redacted[0].name: x"}},
        // Protocol plumbing stays out of view in any shape.
        HostileCase{"ConformanceString",
                    R"({"rdapConformance":"rdap_level_0","handle":"h"})",
                    true,
                    {"Handle: h"}},
        HostileCase{"NetworkArray", R"({"network":[]})", true, Listed("network: empty list")},
        HostileCase{"SearchResultsObject", R"({"domainSearchResults":{}})", true,
                    Listed("domainSearchResults: object with 0 members")},
        HostileCase{"ObjectClassNameNumber", R"({"objectClassName":3})", true,
                    Listed("objectClassName: 3")},
        HostileCase{"NumberOutOfRange", R"({"startAutnum":1e999})", false, {}}),
    CaseName());

// Every real reply cut short, at a spread of lengths, is refused.
TEST(HostileJson, TruncatedRealRepliesAreRefused) {
    for (const char* file : {"verisign-domain-google.com.json", "nicfr-domain-airport.fr.json",
                             "arin-ip-8.8.8.8.json"}) {
        const std::string body = ReadRdapSample(file);
        // About 37 cuts for each sample: 3,700 bytes give a step of 100 and cuts at 1, 101 and so
        // on to 3,601. A sample must have at least 37 bytes, or the step is zero and the loop does
        // not end. Cuts must fall before the final brace, since a text that lost only trailing
        // white space would still be whole JSON.
        for (std::size_t cut = 1; cut < body.size(); cut += body.size() / 37) {
            // The same check runs for each file and length, so a failure needs this trace to tell
            // which cut was accepted.
            SCOPED_TRACE(std::string(file) + " cut at " + std::to_string(cut));
            EXPECT_FALSE(RenderRdapReply(body.substr(0, cut)).has_value());
        }
    }
}

}  // namespace
