// The words beside RDAP's numbers and codes: EPP's status names, DNSSEC's
// algorithms and digests, telephone numbers without their URI scheme.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "whois/rdap/RdapReply.h"

namespace {

using Lines = std::vector<std::string>;

// Each case pairs a whole reply with the complete list of lines it must render to. The lists are
// compared as wholes, so an extra, missing or reordered line fails a case just as a wrong word
// does.
struct WordsCase {
    const char* name;
    std::string json;
    Lines lines;
};

class RdapWords : public testing::TestWithParam<WordsCase> {};

// The optional is asserted before it is dereferenced: a reply that does not render ends the case
// here instead of reading an empty optional.
TEST_P(RdapWords, ShownBesideTheValue) {
    const std::optional<RdapReply> reply = RenderRdapReply(GetParam().json);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->lines, GetParam().lines);
}

// `statuses` goes between the brackets as it is, so the caller writes the quotes and commas:
// `"active","associated"` becomes `"status":["active","associated"]`. The fixed ldhName is why the
// expected lists built on this start with "Domain Name: a.example".
std::string DomainWithStatus(const std::string& statuses) {
    return R"({"objectClassName":"domain","ldhName":"a.example","status":[)" + statuses + "]}";
}

// `members` is the inside of the one dsData object, pasted unchecked. That lets a case choose
// between a number and a text, as in `"digestType":2` against `"digestType":"2"`. delegationSigned
// accounts for the "DNSSEC: signedDelegation" line in the DS cases; the key data case leaves it
// out and expects no such line.
std::string DsRecord(const std::string& members) {
    return R"({"objectClassName":"domain","ldhName":"a.example","secureDNS":)"
           R"({"delegationSigned":true,"dsData":[{)" +
           members + "}]}}";
}

// `value` lands inside a JSON string, so it must hold no quote or backslash. The handle stands
// before the vCard in the JSON, but the expected lines put the phone first: the order of the
// output is the renderer's, not the reply's.
std::string Phone(const std::string& value) {
    return R"({"objectClassName":"entity","handle":"H","vcardArray":["vcard",[)"
           R"(["tel",{},"uri",")" +
           value + R"("]]]})";
}

// Some numbers are picked to catch a particular slip. 264 is 256 + 8 and 258 is 256 + 2, so cut to
// eight bits they would wrongly get the names of algorithm 8 and digest type 2. The key tag 8
// equals the number of RSA/SHA-256, which shows that names depend on the field and not on the
// number alone. The tel cases cover the scheme in both letter cases, and a number without a scheme
// must pass unchanged.
INSTANTIATE_TEST_SUITE_P(
    RdapReply, RdapWords,
    testing::Values(
        // RFC 8056's table, the rows whose names differ most, and a value it
        // does not map.
        WordsCase{"EppNamesOfProhibitions",
                  DomainWithStatus(R"("client transfer prohibited","server delete prohibited")"),
                  {"Domain Name: a.example",
                   "Domain Status: client transfer prohibited (clientTransferProhibited)",
                   "Domain Status: server delete prohibited (serverDeleteProhibited)"}},
        WordsCase{"EppNamesThatAreOtherWords",
                  DomainWithStatus(R"("active","associated","auto renew period")"),
                  {"Domain Name: a.example", "Domain Status: active (ok)",
                   "Domain Status: associated (linked)",
                   "Domain Status: auto renew period (autoRenewPeriod)"}},
        WordsCase{"EppNameWhateverTheCase",
                  DomainWithStatus(R"("Client Hold")"),
                  {"Domain Name: a.example", "Domain Status: Client Hold (clientHold)"}},
        WordsCase{"NoEppNameForAWordEppLacks",
                  DomainWithStatus(R"("locked","validated")"),
                  {"Domain Name: a.example", "Domain Status: locked", "Domain Status: validated"}},
        WordsCase{"NameServerStatusesAreEppToo",
                  R"({"objectClassName":"nameserver","ldhName":"ns.a.example",)"
                  R"("status":["active"]})",
                  {"Name Server: ns.a.example", "Name Server Status: active (ok)"}},
        // An address registry does not speak EPP.
        WordsCase{"NoEppNamesForANetwork",
                  R"({"objectClassName":"ip network","handle":"N","status":["active"]})",
                  {"Network Handle: N", "Network Status: active"}},
        // DS records with their algorithm and digest type named.
        WordsCase{"DsRecordNamed",
                  DsRecord(R"("keyTag":12345,"algorithm":8,"digestType":2,"digest":"AB12")"),
                  {"Domain Name: a.example", "DNSSEC: signedDelegation",
                   "DNSSEC DS Data: 12345 8 (RSA/SHA-256) 2 (SHA-256) AB12"}},
        WordsCase{"DsRecordEllipticAndSha384",
                  DsRecord(R"("keyTag":1,"algorithm":13,"digestType":4,"digest":"CD")"),
                  {"Domain Name: a.example", "DNSSEC: signedDelegation",
                   "DNSSEC DS Data: 1 13 (ECDSA P-256/SHA-256) 4 (SHA-384) CD"}},
        // A key tag is no algorithm, an unknown number stays bare, and a
        // number sent as text is the server's text.
        WordsCase{
            "DsRecordUnknownNumbersBare",
            DsRecord(R"("keyTag":8,"algorithm":99,"digestType":"2","digest":"EF")"),
            {"Domain Name: a.example", "DNSSEC: signedDelegation", "DNSSEC DS Data: 8 99 2 EF"}},
        WordsCase{
            "DsRecordNumberPastAnOctet",
            DsRecord(R"("keyTag":1,"algorithm":264,"digestType":258,"digest":"EF")"),
            {"Domain Name: a.example", "DNSSEC: signedDelegation", "DNSSEC DS Data: 1 264 258 EF"}},
        WordsCase{"KeyDataAlgorithmNamed",
                  R"({"objectClassName":"domain","ldhName":"a.example","secureDNS":{"keyData":[)"
                  R"({"flags":257,"protocol":3,"algorithm":15,"publicKey":"KEY"}]}})",
                  {"Domain Name: a.example", "DNSSEC Key Data: 257 3 15 (Ed25519) KEY"}},
        // Telephone numbers without the tel: scheme, extensions kept.
        WordsCase{"TelSchemeDropped",
                  Phone("tel:+1.2086851750"),
                  {"Contact Phone: +1.2086851750", "Contact Handle: H"}},
        WordsCase{"TelSchemeInCapitals",
                  Phone("TEL:+1.2086851750"),
                  {"Contact Phone: +1.2086851750", "Contact Handle: H"}},
        WordsCase{"ExtensionKept",
                  Phone("tel:+1.5555550100;ext=12"),
                  {"Contact Phone: +1.5555550100 ext. 12", "Contact Handle: H"}},
        WordsCase{"NumberWithoutSchemeAsSent",
                  Phone("+33.183625369"),
                  {"Contact Phone: +33.183625369", "Contact Handle: H"}}),
    CaseName());

}  // namespace
