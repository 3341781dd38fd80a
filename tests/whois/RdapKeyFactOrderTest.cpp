// The kinds table's rows at work: one set of members rendered as each kind
// of object leads with that kind's key facts, in its row's order, in the
// first block of lines; what a row leaves out comes later, with the
// contacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "RdapSamples.h"
#include "whois/rdap/RdapReply.h"

namespace {

using Lines = std::vector<std::string>;

// Members every kind may carry: a handle, two names, a status, a date, a
// registrar, a holder and an abuse contact, DNSSEC.
std::string Body(const std::string& objectClass) {
    return R"({"objectClassName":")" + objectClass + R"(","handle":"H-1","name":"NAME",
        "ldhName":"a.example","status":["active"],
        "events":[{"eventAction":"registration","eventDate":"2020-01-01T00:00:00Z"}],
        "entities":[
          {"roles":["registrar"],"vcardArray":["vcard",[["fn",{},"text","Reg"]]]},
          {"roles":["registrant"],"vcardArray":["vcard",[["fn",{},"text","Holder"],
                                                         ["kind",{},"text","org"]]]},
          {"roles":["abuse"],"vcardArray":["vcard",[["fn",{},"text","Abuse"],
                                                    ["email",{},"text","a@x.example"]]]}],
        "secureDNS":{"delegationSigned":false}})";
}

struct OrderCase {
    const char* name;
    const char* objectClass;
    Lines keyFacts;     // in this order in the first block
    Lines notKeyFacts;  // not in the first block
};

class KeyFactOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(KeyFactOrder, FollowsTheKindsRow) {
    const std::optional<RdapReply> reply = RenderRdapReply(Body(GetParam().objectClass));
    ASSERT_TRUE(reply.has_value());
    const auto blank = std::find(reply->lines.begin(), reply->lines.end(), std::string());
    const Lines first(reply->lines.begin(), blank);
    EXPECT_TRUE(ContainsInOrder(first, GetParam().keyFacts));
    for (const std::string& line : GetParam().notKeyFacts) {
        EXPECT_EQ(std::count(first.begin(), first.end(), line), 0) << line;
        EXPECT_EQ(std::count(reply->lines.begin(), reply->lines.end(), line), 1) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    RdapKeyFactOrder, KeyFactOrder,
    testing::Values(
        // A domain: its names and handle, EPP's status, the dates, then the
        // registrar with the abuse contact beside it, the holder, DNSSEC.
        OrderCase{"Domain",
                  "domain",
                  {"Domain Name: a.example", "Domain Name: NAME", "Domain Handle: H-1",
                   "Domain Status: active (ok)", "Registration Date: 2020-01-01 00:00:00 UTC",
                   "Registrar: Reg", "Registrar Abuse Contact Name: Abuse",
                   "Registrar Abuse Contact Email: a@x.example", "Registrant Name: Holder",
                   "DNSSEC: unsigned"},
                  {"Registrant Kind: org"}},
        // An AS number is known by its handle first; who holds it, with
        // its kind, and its abuse contact come before the dates; no
        // registrar among them.
        OrderCase{"Autnum",
                  "autnum",
                  {"Autnum Handle: H-1", "Autnum Name: NAME", "Autnum Status: active",
                   "Registrant Name: Holder", "Registrant Kind: org", "Abuse Contact Name: Abuse",
                   "Abuse Contact Email: a@x.example", "Registration Date: 2020-01-01 00:00:00 UTC",
                   "DNSSEC: unsigned"},
                  {"Registrar: Reg"}},
        // A network: its name before its handle, otherwise as an AS number.
        OrderCase{"Network",
                  "ip network",
                  {"Network Name: NAME", "Network Handle: H-1", "Network Status: active",
                   "Registrant Name: Holder", "Registrant Kind: org", "Abuse Contact Name: Abuse",
                   "Registration Date: 2020-01-01 00:00:00 UTC"},
                  {"Registrar: Reg"}},
        // A name server names its registrar, not a holder.
        OrderCase{"NameServer",
                  "nameserver",
                  {"Name Server: a.example", "Name Server Handle: H-1",
                   "Registration Date: 2020-01-01 00:00:00 UTC", "Registrar: Reg",
                   "Registrar Abuse Contact Name: Abuse"},
                  {"Registrant Name: Holder"}}),
    CaseName());

}  // namespace
