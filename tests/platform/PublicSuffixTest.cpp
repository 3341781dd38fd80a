// Registered domains by the public-suffix list. The table runs against a
// pinned copy of the list (data/public_suffix_list_pinned.dat), both through
// RegisteredDomain (libpsl on Linux, the program's own reader on Windows) and
// through the program's own reader directly, so the two readings agree row by
// row; on Linux the two are also held against each other over every rule of
// the system's full list.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "CaseName.h"
#include "platform/core/IdnToAscii.h"
#include "platform/core/PublicSuffix.h"
#include "platform/core/PublicSuffixRules.h"
#include "platform/core/Utf8Decoder.h"

namespace {

const std::string kPinnedList = TARNBY_TEST_DATA_DIR "/public_suffix_list_pinned.dat";

std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

struct SuffixCase {
    const char* name;
    const char* host;
    const char* registered;  // empty: none
};

const SuffixCase kCases[] = {
    {"PlainName", "example.com", "example.com"},
    {"HostUnderName", "www.example.com", "example.com"},
    {"DeepHost", "a.b.c.example.com", "example.com"},
    {"BareSuffix", "com", ""},
    {"SecondLevelSuffix", "co.uk", ""},
    {"UnderSecondLevel", "example.co.uk", "example.co.uk"},
    {"HostUnderSecondLevel", "mail.example.co.uk", "example.co.uk"},
    {"WildcardMakesSuffix", "other.kawasaki.jp", ""},
    {"WildcardBaseIsSuffixToo", "kawasaki.jp", ""},
    {"UnderWildcard", "shop.other.kawasaki.jp", "shop.other.kawasaki.jp"},
    {"ExceptionToWildcard", "city.kawasaki.jp", "city.kawasaki.jp"},
    {"HostUnderException", "www.city.kawasaki.jp", "city.kawasaki.jp"},
    {"WildcardTld", "b.ck", ""},
    {"UnderWildcardTld", "a.b.ck", "a.b.ck"},
    {"ExceptionUnderWildcardTld", "www.ck", "www.ck"},
    {"WildcardUnderSecondLevel", "school.sch.uk", ""},
    {"UnderWildcardUnderSecondLevel", "www.school.sch.uk", "www.school.sch.uk"},
    {"IdnRuleAsALabel", "xn--55qx5d.cn", ""},
    {"UnderIdnRule", "www.xn--55qx5d.cn", "www.xn--55qx5d.cn"},
    {"HostUnderIdnRule", "a.www.xn--55qx5d.cn", "www.xn--55qx5d.cn"},
    {"IdnTld", "xn--p1ai", ""},
    {"UnderIdnTld", "www.xn--e1afmkfd.xn--p1ai", "xn--e1afmkfd.xn--p1ai"},
    {"PrivateRuleLeftOut", "name.blogspot.com", "blogspot.com"},
    {"PrivateRuleUnderSecondLevel", "name.blogspot.co.uk", "blogspot.co.uk"},
    {"UnknownTldIsSuffix", "host.example.invalid", "example.invalid"},
    {"SingleUnknownLabel", "localhost", ""},
    {"UpperCaseFolded", "WWW.Example.CO.UK", "example.co.uk"},
    {"TrailingDotDropped", "www.example.com.", "example.com"},
    {"SuffixWithTrailingDot", "co.uk.", ""},
    {"Empty", "", ""},
    {"DotAlone", ".", ""},
    {"EmptyLabel", "www..example.com", ""},
    {"LeadingDot", ".example.com", ""},
    {"TwoTrailingDots", "example.com..", ""},
    {"Ipv4Address", "192.0.2.1", ""},
    {"NumericLabelsUnderName", "1.2.3.example.com", "example.com"},
};

class PublicSuffixCase : public testing::TestWithParam<SuffixCase> {};

TEST_P(PublicSuffixCase, ProgramAndOwnReaderGiveTheRegisteredDomain) {
    const SuffixCase& c = GetParam();
    ASSERT_TRUE(UsePublicSuffixListFile(kPinnedList));
    EXPECT_EQ(RegisteredDomain(c.host), c.registered);
    const PublicSuffixRules rules = PublicSuffixRules::Parse(FileText(kPinnedList));
    EXPECT_EQ(rules.RegisteredDomain(c.host), c.registered);
}

INSTANTIATE_TEST_SUITE_P(PinnedList, PublicSuffixCase, testing::ValuesIn(kCases), CaseName());

TEST(PublicSuffix, SystemListIsInUseWithoutATestFile) {
    // Facts no edition of the list will change.
    ASSERT_TRUE(UsePublicSuffixListFile(""));
    EXPECT_EQ(RegisteredDomain("www.example.co.uk"), "example.co.uk");
    EXPECT_EQ(RegisteredDomain("city.kawasaki.jp"), "city.kawasaki.jp");
    EXPECT_EQ(RegisteredDomain("name.blogspot.com"), "blogspot.com");
    EXPECT_EQ(RegisteredDomain("co.uk"), "");
}

TEST(PublicSuffix, UnreadableFileKeepsTheListInUse) {
    ASSERT_TRUE(UsePublicSuffixListFile(kPinnedList));
    EXPECT_FALSE(UsePublicSuffixListFile(TARNBY_TEST_DATA_DIR "/no-such-list.dat"));
    // "example.invalid" is the default rule's answer on any list; the pinned
    // list's wildcard shows it is still the one read.
    EXPECT_EQ(RegisteredDomain("other.kawasaki.jp"), "");
    EXPECT_EQ(RegisteredDomain("host.example.invalid"), "example.invalid");
}

TEST(PublicSuffixRules, ReadsOnlyTheRegistriesPartAndNotes) {
    const PublicSuffixRules rules = PublicSuffixRules::Parse(
        "// ===BEGIN ICANN DOMAINS===\n"
        "uk\r\n"
        "  co.uk   a note after the rule\n"
        "// ===END ICANN DOMAINS===\n"
        "// ===BEGIN PRIVATE DOMAINS===\n"
        "blogspot.com\n");
    EXPECT_EQ(rules.RuleCount(), 2u);
    EXPECT_EQ(rules.RegisteredDomain("www.example.co.uk"), "example.co.uk");
    EXPECT_EQ(rules.RegisteredDomain("name.blogspot.com"), "blogspot.com");
}

#ifndef _WIN32
// The system's list through libpsl and through the program's own reader (the
// one the Windows program uses) agree on every registry rule, on the rule's
// name and on names one and two labels under it.
TEST(PublicSuffixRules, AgreesWithLibpslOnTheWholeSystemList) {
    const std::string systemList = "/usr/share/publicsuffix/public_suffix_list.dat";
    const std::string text = FileText(systemList);
    ASSERT_FALSE(text.empty()) << systemList;
    ASSERT_TRUE(UsePublicSuffixListFile(systemList));
    const PublicSuffixRules rules = PublicSuffixRules::Parse(text);
    EXPECT_GT(rules.RuleCount(), 5000u);

    std::istringstream lines(text.substr(0, text.find("===END ICANN DOMAINS===")));
    std::string line;
    int compared = 0;
    while (std::getline(lines, line)) {
        if (line.empty() || line.rfind("//", 0) == 0) {
            continue;
        }
        std::string name = line.substr(line.find_first_not_of("!*."));
        std::wstring wide;
        DecodeUtf8(name, [&](char32_t c) { wide.push_back(static_cast<wchar_t>(c)); });
        const IdnConversion ascii = DomainToAscii(wide);
        ASSERT_EQ(ascii.outcome, IdnOutcome::Converted) << line << ": " << ascii.reason;
        for (const std::string& host : {ascii.ascii, "x." + ascii.ascii, "y.x." + ascii.ascii}) {
            ASSERT_EQ(rules.RegisteredDomain(host), RegisteredDomain(host))
                << host << " (rule " << line << ")";
            ++compared;
        }
    }
    EXPECT_GT(compared, 15000);
    UsePublicSuffixListFile("");
}
#endif

}  // namespace
