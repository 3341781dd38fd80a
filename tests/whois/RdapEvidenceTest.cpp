// The saved RDAP replies: each body as JSON where it is JSON, else as text
// beside its exact bytes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "CaseName.h"
#include "whois/rdap/RdapEvidence.h"

namespace {

struct BodyCase {
    const char* name;
    std::string body;
    nlohmann::json savedBody;
    const char* base64;  // nullptr: none saved; "*": saved (too long to spell)
};

class SavedBody : public testing::TestWithParam<BodyCase> {};

TEST_P(SavedBody, IsJsonWhereValidElseTextWithItsBytes) {
    const BodyCase& c = GetParam();
    const std::string text = RdapAnswersJson({RdapAnswer{"https://rdap.test.example/domain/a.test",
                                                         404, "application/rdap+json", 0, c.body}});
    const nlohmann::json saved = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(saved.is_array()) << text;
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0]["url"], "https://rdap.test.example/domain/a.test");
    EXPECT_EQ(saved[0]["status"], 404);
    EXPECT_EQ(saved[0]["received"], "1970-01-01T00:00:00Z");
    EXPECT_EQ(saved[0]["body"], c.savedBody);
    if (c.base64 != nullptr && std::string(c.base64) == "*") {
        EXPECT_TRUE(saved[0]["bodyBase64"].is_string());
    } else if (c.base64 != nullptr) {
        EXPECT_EQ(saved[0]["bodyBase64"], c.base64);
    } else {
        EXPECT_FALSE(saved[0].contains("bodyBase64"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    RdapEvidence, SavedBody,
    testing::Values(
        BodyCase{"Object", R"({"errorCode": 404, "title": "Not Found"})",
                 nlohmann::json{{"errorCode", 404}, {"title", "Not Found"}}, nullptr},
        BodyCase{"ScalarIsJsonToo", "42", 42, nullptr}, BodyCase{"Empty", "", "", ""},
        BodyCase{"CutShort", R"({"title": "Not)", R"({"title": "Not)", "eyJ0aXRsZSI6ICJOb3Q="},
        // A JSON text is UTF-8 throughout: a Latin-1 byte in a string makes
        // it text, shown with the replacement character.
        BodyCase{"Latin1InAString", "[\"caf\xe9\"]", "[\"caf\xef\xbf\xbd\"]", "WyJjYWbpIl0="},
        BodyCase{"OneByteLeft", "\xff", "\xef\xbf\xbd", "/w=="},
        BodyCase{"TwoBytesLeft", "ab\xff\xfe", "ab\xef\xbf\xbd\xef\xbf\xbd", "YWL//g=="},
        // Nesting no real reply has is kept as text rather than parsed
        // deeper than the stack allows.
        BodyCase{"NestedTooDeep", std::string(100000, '[') + std::string(100000, ']'),
                 std::string(100000, '[') + std::string(100000, ']'), "*"}),
    CaseName());

TEST(RdapEvidence, KeepsTheOrderAndTheTimeOfEachAnswer) {
    const std::string text = RdapAnswersJson(
        {RdapAnswer{"https://a.example/1", 200, "application/rdap+json", 1784023361, "{}"},
         RdapAnswer{"https://b.example/2", 200, "", 1784023362, "[]"}});
    const nlohmann::json saved = nlohmann::json::parse(text);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0]["received"], "2026-07-14T10:02:41Z");
    EXPECT_EQ(saved[1]["url"], "https://b.example/2");
    EXPECT_EQ(saved[1]["contentType"], "");
    EXPECT_EQ(saved[1]["received"], "2026-07-14T10:02:42Z");
    EXPECT_EQ(RdapAnswersJson({}), "[]\n");
}

}  // namespace
