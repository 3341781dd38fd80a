// The walk over an object's members on its own, with handlers of the
// test's: the members a table places come in the table's order, whatever
// the reply's; one a handler cannot read, and every one no table names,
// is listed at the end in the reply's order; a walk that leaves the rest
// to another lists nothing; a stop asked between members ends the walk.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "whois/rdap/RdapJson.h"
#include "whois/rdap/RdapScope.h"
#include "whois/rdap/RdapWalker.h"

namespace {

using namespace rdaprender;
using Lines = std::vector<std::string>;

// Shows a string member as "label: value"; any other shape it cannot read.
bool Text(Walker& w, const MemberView& m) {
    if (!m.value.is_string()) {
        return false;
    }
    w.Out().Field(m.label, m.value.get<std::string>());
    return true;
}

constexpr std::array<MemberHandler, 2> kFirst{{{"b", &Text, "B"}, {"a", &Text, "A"}}};
constexpr std::array<MemberHandler, 1> kSecond{{{"c", &Text, "C"}}};

Lines Walked(const std::string& json, Rest rest = Rest::Listed,
             std::function<bool()> isStopped = {}) {
    Walker walker(SIZE_MAX, std::move(isStopped), ReplyStatuses::Plain);
    walker.Walk(RdapJson::parse(json), Scope{}, {kFirst, kSecond}, rest);
    return std::move(walker).Finish();
}

TEST(RdapWalker, TablesOrderTheMembersNotTheReply) {
    EXPECT_EQ(Walked(R"({"c":"3","a":"1","b":"2"})"), (Lines{"B: 2", "A: 1", "C: 3"}));
}

TEST(RdapWalker, MemberInOtherCaseIsTheOneMeant) {
    EXPECT_EQ(Walked(R"({"A":"1"})"), (Lines{"A: 1"}));
}

TEST(RdapWalker, UnreadableAndUnknownMembersListedInTheReplysOrder) {
    EXPECT_EQ(Walked(R"({"z":"26","a":5,"b":"2","":true})"),
              (Lines{"B: 2", "", "Other members:", "z: 26", "a: 5", ": yes"}));
}

TEST(RdapWalker, RestLeftToAnotherWalkIsNotListed) {
    EXPECT_EQ(Walked(R"({"z":"26","a":5,"b":"2"})", Rest::LeftToAnotherWalk), (Lines{"B: 2"}));
}

TEST(RdapWalker, StopAskedBeforeEachMember) {
    int asked = 0;
    const auto stopAtSecond = [&] { return ++asked > 2; };
    Walker walker(SIZE_MAX, stopAtSecond, ReplyStatuses::Plain);
    walker.Walk(RdapJson::parse(R"({"a":"1","b":"2","c":"3"})"), Scope{}, {kFirst, kSecond});
    EXPECT_TRUE(walker.Stopped());
    // Asked before the walk and before "b": "b" shown, then stopped before "a".
    EXPECT_EQ(std::move(walker).Finish(), (Lines{"B: 2"}));
}

}  // namespace
