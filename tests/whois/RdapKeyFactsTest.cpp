// What a support desk and an abuse desk look for first in an RDAP answer:
// the registrar that acts for a domain among several, who holds the domain
// or network, the name servers by name, and the lines that only repeat what
// is shown already.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "whois/rdap/RdapReply.h"

namespace {

using Lines = std::vector<std::string>;

// One reply and everything it must render to. The four tables below share this type and
// ExpectLines, so they differ only in the subject of their rows.
struct FactsCase {
    const char* name;
    std::string json;
    // An empty string is the blank line between two blocks. In a domain, network or AS number
    // reply the first block holds the key facts and later blocks hold what it left out, so moving
    // a line across an empty string changes what the row claims.
    Lines lines;  // exactly
};

// Compares the whole output, so an added, missing, repeated or moved line fails the row. That
// strictness is what lets rows show that something is not said twice. A change to the wording or
// order of any rendered line therefore shows up in many rows at once.
void ExpectLines(const FactsCase& row) {
    const std::optional<RdapReply> reply = RenderRdapReply(row.json);
    // Stops before the optional is read when empty. ASSERT_TRUE returns only from this helper and
    // needs it to return void; the tests have nothing after the call, so they need not check for
    // the failure.
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->lines, row.lines);
}

// A domain with these entities.
std::string Domain(const std::string& entities, const std::string& more = "") {
    // Entities go in as bare JSON objects joined by commas, and an empty string gives an empty
    // list. The text in more is placed after the closing bracket of that list, so it must begin
    // with a comma, as in the "redacted" and "nameservers" rows.
    return R"({"objectClassName":"domain","ldhName":"a.example","entities":[)" + entities + "]" +
           more + "}";
}

// A registrar entity with a name, a handle, roles and status.
std::string Registrar(const std::string& name, const std::string& handle,
                      const std::string& roles = R"("registrar")", const std::string& status = "") {
    // Roles and status are pasted between the brackets as they are, so callers pass quoted JSON
    // strings, several joined by commas, such as "registrar","sponsor". Name and handle get their
    // quotes here and must hold nothing that JSON would need escaped.
    std::string entity =
        R"({"objectClassName":"entity","handle":")" + handle + R"(","roles":[)" + roles + "]";
    // With no status the member is left out altogether. Such a registrar counts as not inactive:
    // in RemovedOneGivesWay the one without a status is chosen over the one marked removed.
    if (!status.empty()) {
        entity += R"(,"status":[)" + status + "]";
    }
    // An empty name leaves out the whole card, not just its text, so the entity is then known by
    // its handle alone.
    if (!name.empty()) {
        // Each card property is a list of name, parameters, type and value. The version property
        // is no fact about the registrar, and the exact comparisons show that no line comes from
        // it.
        entity += R"(,"vcardArray":["vcard",[["version",{},"text","4.0"],["fn",{},"text",")" +
                  name + R"("]]])";
    }
    return entity + "}";
}

// The rows pin which of several registrars acts for the domain. One marked inactive or removed
// gives way first, even if it is the sponsor. Among the others, one named in a "registrar name"
// remark goes before one that is merely active, and a sponsor before a plain registrar; no row
// sets a remark against a sponsor. With nothing to tell them apart, the first in the reply stands.
// The remark's name is matched without regard to case: NAMED picks the entity called Named.
class RegistrarSets : public testing::TestWithParam<FactsCase> {};
// A registrar that was not chosen is still shown, right below the chosen one and with its status
// in brackets if it has one. Its details follow in a block of their own, and these blocks keep the
// reply's order, not the order of choice. In InactiveListedBelowTheActiveOne, Old comes first in
// the reply, so its block stands before the handle of New although New leads the key facts. Old
// has its name repeated there under "Other Registrar Name"; New does not.
TEST_P(RegistrarSets, NameTheOneThatActs) {
    ExpectLines(GetParam());
}

// Later rows settle what stands beside the chosen registrar. An abuse contact inside its entity
// wins over one beside it, which then moves to a later block as a plain "Abuse Contact". Only the
// name and email of the contact join the key facts, so the street of Desk comes later. Without a
// name the organization stands in, and without that the handle, which is then not repeated. A
// handle equal to the IANA ID, 292 in the row, is also dropped. The about link gives the web site,
// and its value gives the RDAP service only where it differs from the target.
INSTANTIATE_TEST_SUITE_P(
    RdapKeyFacts, RegistrarSets,
    testing::Values(
        FactsCase{"InactiveListedBelowTheActiveOne",
                  Domain(Registrar("Old", "R1", R"("registrar")", R"("inactive")") + "," +
                         Registrar("New", "R2", R"("registrar")", R"("active")")),
                  {"Domain Name: a.example", "Registrar: New", "Other Registrar: Old (inactive)",
                   "", "Other Registrar Name: Old", "Other Registrar Handle: R1",
                   "Other Registrar Status: inactive", "", "Registrar Handle: R2",
                   "Registrar Status: active (ok)"}},
        FactsCase{"RemovedOneGivesWay",
                  Domain(Registrar("Gone", "R1", R"("registrar")", R"("removed")") + "," +
                         Registrar("Here", "R2")),
                  {"Domain Name: a.example", "Registrar: Here", "Other Registrar: Gone (removed)",
                   "", "Other Registrar Name: Gone", "Other Registrar Handle: R1",
                   "Other Registrar Status: removed", "", "Registrar Handle: R2"}},
        FactsCase{"SponsorActs",
                  Domain(Registrar("First", "R1") + "," +
                         Registrar("Sponsor", "R2", R"("registrar","sponsor")")),
                  {"Domain Name: a.example", "Registrar: Sponsor", "Other Registrar: First", "",
                   "Other Registrar Name: First", "Other Registrar Handle: R1", "",
                   "Registrar/Sponsor Handle: R2"}},
        // nic.fr writes the registrar's name in remarks of the domain's
        // contacts.
        FactsCase{"TheOneTheRegistryNames",
                  Domain(Registrar("First", "R1") + "," + Registrar("Named", "R2") +
                         R"(,{"roles":["technical"],"remarks":[{"type":"registrar name",)"
                         R"("description":["NAMED"]}]})"),
                  {"Domain Name: a.example", "Registrar: Named", "Other Registrar: First", "",
                   "Tech Remark: [registrar name] NAMED", "", "Other Registrar Name: First",
                   "Other Registrar Handle: R1", "", "Registrar Handle: R2"}},
        // Not inactive counts before the sponsor role.
        FactsCase{"InactiveSponsorGivesWayToAnActiveRegistrar",
                  Domain(Registrar("Old", "R1", R"("registrar","sponsor")", R"("inactive")") + "," +
                         Registrar("Plain", "R2", R"("registrar")", R"("active")")),
                  {"Domain Name: a.example", "Registrar: Plain", "Other Registrar: Old (inactive)",
                   "", "Other Registrar/Sponsor Name: Old", "Other Registrar/Sponsor Handle: R1",
                   "Other Registrar/Sponsor Status: inactive", "", "Registrar Handle: R2",
                   "Registrar Status: active (ok)"}},
        // The registry's word counts before a status of "active".
        FactsCase{"NamedInARemarkBeforeActive",
                  Domain(Registrar("Active", "R1", R"("registrar")", R"("active")") + "," +
                         Registrar("Named", "R2") +
                         R"(,{"roles":["technical"],"remarks":[{"type":"registrar name",)"
                         R"("description":["Named"]}]})"),
                  {"Domain Name: a.example", "Registrar: Named", "Other Registrar: Active (active)",
                   "", "Tech Remark: [registrar name] Named", "", "Other Registrar Name: Active",
                   "Other Registrar Handle: R1", "Other Registrar Status: active (ok)", "",
                   "Registrar Handle: R2"}},
        FactsCase{"TieTheFirstStands",
                  Domain(Registrar("One", "R1") + "," + Registrar("Two", "R2")),
                  {"Domain Name: a.example", "Registrar: One", "Other Registrar: Two", "",
                   "Registrar Handle: R1", "", "Other Registrar Name: Two",
                   "Other Registrar Handle: R2"}},
        // namecheap puts the abuse contact beside the registrar: it is still
        // the registrar's, how to reach it among the key facts.
        FactsCase{"AbuseBesideTheRegistrar",
                  Domain(Registrar("R", "R1") +
                         R"(,{"roles":["abuse"],"vcardArray":["vcard",[["fn",{},"text","Desk"],)"
                         R"(["email",{},"text","abuse@r.example"],)"
                         R"(["adr",{},"text",["","","1 Road","","","",""]]]]})"),
                  {"Domain Name: a.example", "Registrar: R", "Registrar Abuse Contact Name: Desk",
                   "Registrar Abuse Contact Email: abuse@r.example", "",
                   "Abuse Contact Street: 1 Road", "", "Registrar Handle: R1"}},
        FactsCase{"AbuseInsideTheRegistrarWins",
                  Domain(R"({"roles":["registrar"],"handle":"R1","entities":[{"roles":["abuse"],)"
                         R"("vcardArray":["vcard",[["email",{},"text","inside@r.example"]]]}]},)"
                         R"({"roles":["abuse"],"vcardArray":["vcard",[)"
                         R"(["email",{},"text","beside@r.example"]]]})"),
                  {"Domain Name: a.example", "Registrar: R1",
                   "Registrar Abuse Contact Email: inside@r.example", "",
                   "Abuse Contact Email: beside@r.example"}},
        FactsCase{"OnlyAnInactiveOneStillNamedWithItsStatus",
                  Domain(Registrar("Old", "R1", R"("registrar")", R"("inactive")")),
                  {"Domain Name: a.example", "Registrar: Old", "Registrar Status: inactive", "",
                   "Registrar Handle: R1", "Registrar Status: inactive"}},
        // The handle stood for the name; it is not said again below.
        FactsCase{"KnownOnlyByHandle",
                  Domain(R"({"objectClassName":"entity","handle":"REG-X","roles":["registrar"]})"),
                  {"Domain Name: a.example", "Registrar: REG-X"}},
        FactsCase{"HandleThatIsTheIanaIdNotRepeated",
                  Domain(R"({"handle":"292","roles":["registrar"],"publicIds":[{"type":)"
                         R"("IANA Registrar ID","identifier":"292"}],"vcardArray":["vcard",)"
                         R"([["fn",{},"text","R Inc."]]]})"),
                  {"Domain Name: a.example", "Registrar: R Inc.", "Registrar IANA ID: 292"}},
        // The name is the registrar; an organization beside it is only its
        // organization.
        FactsCase{
            "NameAndOrganization",
            Domain(R"({"roles":["registrar"],"vcardArray":["vcard",[)"
                   R"(["org",{},"text","R Holdings"],["fn",{},"text","R Inc."]]]})"),
            {"Domain Name: a.example", "Registrar Organization: R Holdings", "Registrar: R Inc."}},
        FactsCase{"OrganizationAloneNamesIt",
                  Domain(R"({"roles":["registrar"],"vcardArray":["vcard",[)"
                         R"(["org",{},"text","R Holdings"]]]})"),
                  {"Domain Name: a.example", "Registrar: R Holdings"}},
        FactsCase{
            "WebSiteAndRdapServiceFromTheAboutLink",
            Domain(R"({"roles":["registrar"],"vcardArray":["vcard",[["fn",{},"text","R"]]],)"
                   R"("links":[{"rel":"self","href":"https://reg.example/entity/1"},)"
                   R"({"rel":"about","type":"text/html","href":"https://www.r.example/",)"
                   R"("value":"https://rdap.r.example/"}]})"),
            {"Domain Name: a.example", "Registrar: R", "Registrar URL: https://www.r.example/",
             "Registrar RDAP Service: https://rdap.r.example/"}},
        FactsCase{
            "AboutLinkWhoseValueIsItsTarget",
            Domain(R"({"roles":["registrar"],"handle":"R","links":[{"rel":"About",)"
                   R"("href":"https://www.r.example/","value":"https://www.r.example/"}]})"),
            {"Domain Name: a.example", "Registrar: R", "Registrar URL: https://www.r.example/"}}),
    CaseName());

// An entity with this handle, roles and card name.
std::string Entity(const std::string& handle, const std::string& roles, const std::string& name,
                   const std::string& more = "") {
    // Unlike a Registrar, this entity has a card with a name in every case and no status. Roles
    // are quoted JSON again, and more must begin with a comma; it goes inside the entity, after
    // its card, which is how one entity is nested in another.
    return R"({"objectClassName":"entity","handle":")" + handle + R"(","roles":[)" + roles +
           R"(],"vcardArray":["vcard",[["fn",{},"text",")" + name + R"("]]])" + more + "}";
}

// The registrar acting for the reply and a maintainer are named by their
// noun, as whois says it; any other entity, a registrar under another
// object's noun included, by a name after its noun.
class CardNames : public testing::TestWithParam<FactsCase> {};
// The handle can decide the noun against the role: A-MNT has the role registrant and is still
// shown as a maintainer, by the ending of its handle. M1 has no such ending and is one by its
// role. A second role takes the short form away from a registrar: R with the roles registrar and
// technical reads "Registrar/Tech Name: R", not "Registrar: R".
TEST_P(CardNames, ByNounOnlyForTheRegistrarAndMaintainers) {
    ExpectLines(GetParam());
}

// A reply that is itself an entity keeps name and handle in one block. A nested entity gets its
// owner's noun in front, so the maintainer inside Tom reads "Tech Maintainer" in a block after
// his. In NameServersRegistrar the domain has no registrar of its own, and the one found under its
// name server must not be taken for it: it appears as "Name Server Registrar Name: R", below the
// repeated name server line, with its handle in a further block.
INSTANTIATE_TEST_SUITE_P(
    RdapKeyFacts, CardNames,
    testing::Values(FactsCase{"RegistrarReply",
                              Entity("R1", R"("registrar")", "R"),
                              {"Registrar: R", "Registrar Handle: R1"}},
                    FactsCase{"RegistrarAmongOtherRoles",
                              Entity("R1", R"("registrar","technical")", "R"),
                              {"Registrar/Tech Name: R", "Registrar/Tech Handle: R1"}},
                    FactsCase{"ContactReply",
                              Entity("T1", R"("technical")", "Tom"),
                              {"Tech Name: Tom", "Tech Handle: T1"}},
                    FactsCase{"MaintainerReply",
                              Entity("A-MNT", R"("registrant")", "Alojalia"),
                              {"Maintainer: Alojalia", "Maintainer Handle: A-MNT"}},
                    FactsCase{"MaintainerRoleReply",
                              Entity("M1", R"("maintainer")", "M"),
                              {"Maintainer: M", "Maintainer Handle: M1"}},
                    FactsCase{"MaintainerOfAContact",
                              Entity("T1", R"("technical")", "Tom",
                                     R"(,"entities":[)" +
                                         Entity("A-MNT", R"("registrant")", "Alojalia") + "]"),
                              {"Tech Name: Tom", "Tech Handle: T1", "", "Tech Maintainer: Alojalia",
                               "Tech Maintainer Handle: A-MNT"}},
                    FactsCase{"NameServersRegistrar",
                              Domain("", R"(,"nameservers":[{"objectClassName":"nameserver",)"
                                         R"("ldhName":"ns.a.example","entities":[)" +
                                             Entity("R1", R"("registrar")", "R") + "]}]"),
                              {"Domain Name: a.example", "Name Server: ns.a.example", "",
                               "Name Server: ns.a.example", "Name Server Registrar Name: R", "",
                               "Name Server Registrar Handle: R1"}}),
    CaseName());

// The rows pin who is shown as holder and by what. An organization goes before a person's name:
// Example Ltd stands among the key facts and Ann moves to the later block with street, city and
// postal code. An empty organization counts as none, so NameWhereNoOrganization leads with Ann.
// Entities whose handle ends in -MNT, in either case, are passed over even with the role
// registrant; if no others are left, as in OnlyMaintainersNoHolder, no holder is shown at all.
class Holders : public testing::TestWithParam<FactsCase> {};
// Region and country are the fifth and seventh parts of the card's address: in ["","","1
// Road","Town","CA","9","US"] they are CA and US. Only these two join the key facts. A country
// found in the cc parameter is labelled "Country Code", one from the address or its label
// "Country". CANADA as a label's last line is taken as a country and also stays in the address
// lines, while "Johannesburg 2196" is taken for no country and stays there only.
TEST_P(Holders, FollowTheRegistrar) {
    ExpectLines(GetParam());
}

// A withheld field is shown in the place its value would have had: name, organization, region and
// country among the key facts, but the phone in a later block. The reason goes in brackets if one
// is given, so "Server policy" appears for the name and nothing after the phone. A field's name
// may come as a type or as a description. Placeholders in the card are reworded to the same form:
// "REDACTED FOR PRIVACY" becomes "redacted (for privacy)", and "Redacted | EU data subject" keeps
// the part after the bar.
INSTANTIATE_TEST_SUITE_P(
    RdapKeyFacts, Holders,
    testing::Values(
        // MarkMonitor's shape: the organization, where it is, the web form
        // that reaches it; the remark says some fields are withheld, not all.
        FactsCase{
            "OrganizationRegionCountryAndForm",
            Domain(Registrar("R", "R1") +
                   R"(,{"roles":["registrant"],"contact_URI":"https://r.example/form",)"
                   R"("vcardArray":["vcard",[["fn",{},"text","Ann"],)"
                   R"(["org",{},"text","Example Ltd"],)"
                   R"(["adr",{},"text",["","","1 Road","Town","CA","9","US"]]]],)"
                   R"("remarks":[{"title":"REDACTED FOR PRIVACY"}]})"),
            {"Domain Name: a.example", "Registrar: R", "Registrant Organization: Example Ltd",
             "Registrant State/Province: CA", "Registrant Country: US",
             "Registrant Contact Form: https://r.example/form", "", "Registrant Name: Ann",
             "Registrant Street: 1 Road", "Registrant City: Town", "Registrant Postal Code: 9",
             "Registrant: some fields redacted (for privacy)", "", "Registrar Handle: R1"}},
        FactsCase{"NameWhereNoOrganization",
                  Domain(R"({"roles":["registrant","administrative"],"vcardArray":["vcard",[)"
                         R"(["fn",{},"text","Ann"],["org",{},"text",""],)"
                         R"(["contact-uri",{},"uri","https://r.example/c"],)"
                         R"(["adr",{"cc":"FR"},"text",["","","","","","",""]]]]})"),
                  {"Domain Name: a.example", "Registrant Name: Ann",
                   "Registrant Contact Form: https://r.example/c", "Registrant Country Code: FR"}},
        // RFC 9537: the fields withheld are named among the key facts, and
        // not again at the end.
        FactsCase{
            "WithheldFieldsNamed",
            Domain(R"({"roles":["registrant"],"vcardArray":["vcard",[)"
                   R"(["adr",{},"text",["","","","","QC","","CA"]]]]})",
                   R"(,"redacted":[{"name":{"type":"Registrant Name"},)"
                   R"("reason":{"type":"Server policy"},"method":"removal"},)"
                   R"({"name":{"type":"Registrant Phone"},"method":"removal"}])"),
            {"Domain Name: a.example", "Registrant State/Province: QC", "Registrant Country: CA",
             "Registrant Name: redacted (Server policy)", "", "Registrant Phone: redacted"}},
        // The withheld organization, region and country are named among the
        // key facts, whether the server says so by RFC 9537 or by a
        // placeholder in the card.
        FactsCase{
            "WithheldOrganizationRegionAndCountry",
            Domain(R"({"roles":["registrant"],"vcardArray":["vcard",[["fn",{},"text","A"]]]})",
                   R"(,"redacted":[{"name":{"type":"Registrant Organization"},)"
                   R"("reason":{"type":"Server policy"},"method":"removal"},)"
                   R"({"name":{"type":"Registrant State/Province"},"method":"removal"},)"
                   R"({"name":{"description":"Registrant Country"},"method":"removal"}])"),
            {"Domain Name: a.example", "Registrant Name: A",
             "Registrant Organization: redacted (Server policy)",
             "Registrant State/Province: redacted", "Registrant Country: redacted"}},
        FactsCase{"PlaceholdersForOrganizationRegionAndCountry",
                  Domain(R"({"roles":["registrant"],"vcardArray":["vcard",[)"
                         R"(["org",{},"text","REDACTED FOR PRIVACY"],)"
                         R"(["adr",{},"text",["","","","","REDACTED FOR PRIVACY","",)"
                         R"("Redacted | EU data subject"]]]]})"),
                  {"Domain Name: a.example", "Registrant Organization: redacted (for privacy)",
                   "Registrant State/Province: redacted (for privacy)",
                   "Registrant Country: redacted (EU data subject)"}},
        // RIPE gives its maintainers the registrant role: the organisation
        // holds the number; the maintainers follow the contacts as such.
        FactsCase{"MaintainersAreNotTheHolder",
                  R"({"objectClassName":"autnum","handle":"AS1","entities":[)"
                  R"({"roles":["registrant"],"handle":"X-MNT","vcardArray":["vcard",[)"
                  R"(["fn",{},"text","X-MNT"],["kind",{},"text","individual"]]]},)"
                  R"({"roles":["technical"],"handle":"T1"},)"
                  R"({"roles":["registrant"],"handle":"ORG-X","vcardArray":["vcard",[)"
                  R"(["fn",{},"text","X S.L."],["kind",{},"text","org"]]]},)"
                  R"({"roles":["registrant"],"handle":"END-mnt"}]})",
                  {"Autnum Handle: AS1", "Registrant Name: X S.L.", "Registrant Kind: org", "",
                   "Registrant Handle: ORG-X", "", "Tech Handle: T1", "", "Maintainer: X-MNT",
                   "Maintainer Kind: individual", "", "Maintainer Handle: END-mnt"}},
        FactsCase{"OnlyMaintainersNoHolder",
                  R"({"objectClassName":"autnum","handle":"AS1","entities":[)"
                  R"({"roles":["registrant"],"handle":"X-MNT"}]})",
                  {"Autnum Handle: AS1", "", "Maintainer Handle: X-MNT"}},
        // Where the holder is: the country component, else the cc parameter,
        // else the label's last line where it names a country; a city is none.
        FactsCase{"CountryComponentBeforeTheLabel",
                  R"({"objectClassName":"autnum","entities":[{"roles":["registrant"],"vcardArray":)"
                  R"(["vcard",[["adr",{"label":"1 Road\nSomewhere"},"text",)"
                  R"(["","","1 Road","Town","","","Sweden"]]]]}]})",
                  {"Registrant Country: Sweden", "", "Registrant Address: 1 Road",
                   "Registrant Address: Somewhere"}},
        FactsCase{"CityWithPostalCodeIsNoCountry",
                  R"({"objectClassName":"autnum","entities":[{"roles":["registrant"],"vcardArray":)"
                  R"(["vcard",[["adr",{"label":"114 West St\nJohannesburg 2196"},"text",)"
                  R"(["114 West St","Johannesburg 2196","","","","",""]]]]}]})",
                  {"Registrant Address: 114 West St", "Registrant Address: Johannesburg 2196"}},
        FactsCase{"CountryCodeParameter",
                  R"({"objectClassName":"autnum","entities":[{"roles":["registrant"],"vcardArray":)"
                  R"(["vcard",[["adr",{"label":"1 Road\nJohannesburg 2196","cc":"ZA"},"text",)"
                  R"(["","","","","","",""]]]]}]})",
                  {"Registrant Country Code: ZA", "", "Registrant Address: 1 Road",
                   "Registrant Address: Johannesburg 2196"}},
        // A role said twice is said once in the label.
        FactsCase{"RoleRepeatedOnce",
                  Domain(R"({"roles":["technical","technical","administrative","technical"],)"
                         R"("handle":"T"})"),
                  {"Domain Name: a.example", "", "Tech/Admin Handle: T"}},
        FactsCase{"KnownOnlyByHandle",
                  Domain(R"({"roles":["registrant"],"handle":"SB:EX"},)"
                         R"({"roles":["administrative"],"handle":"AD"})"),
                  {"Domain Name: a.example", "Registrant Handle: SB:EX", "", "Admin Handle: AD"}},
        // A network's holder: its name, kind and country, the country from
        // the last line of a postal label.
        FactsCase{
            "NetworkHolderKindAndCountry",
            R"({"objectClassName":"ip network","name":"NET","entities":[{"roles":)"
            R"(["registrant"],"handle":"ORG1","vcardArray":["vcard",[)"
            R"(["fn",{},"text","Example Org"],["kind",{},"text","org"],)"
            R"(["adr",{"label":"1 Road\nTown\nCANADA"},"text",["","","","","","",""]]]]}]})",
            {"Network Name: NET", "Registrant Name: Example Org", "Registrant Kind: org",
             "Registrant Country: CANADA", "", "Registrant Address: 1 Road",
             "Registrant Address: Town", "Registrant Address: CANADA", "Registrant Handle: ORG1"}},
        // An abuse contact's one-line remark sits beside it, said once;
        // a longer one is named there and read in full with the contact.
        FactsCase{
            "AbuseContactRemarks",
            R"({"objectClassName":"autnum","handle":"AS1","entities":[{"roles":)"
            R"(["abuse"],"vcardArray":["vcard",[["email",{},"text","a@x.example"]]],)"
            R"("remarks":[{"title":"Unvalidated","description":["Not checked."]},)"
            R"({"title":"Comments","description":["one","two"]}]}]})",
            {"Autnum Handle: AS1", "Abuse Contact Email: a@x.example",
             "Abuse Contact Remark: Unvalidated - Not checked.", "Abuse Contact Remark: Comments",
             "", "Abuse Contact Remark: Comments", "one", "two"}}),
    CaseName());

// Something counts as a repeat when it was already shown under another label or restates the name
// it stands beside. Handles are compared with names without regard to case: NS1.A.EXAMPLE is
// dropped beside ns1.a.example, and a domain handle A.example beside a.EXAMPLE, where the spelling
// of ldhName is the one shown. A handle that says something new, like H-2, is kept.
class LessClutter : public testing::TestWithParam<FactsCase> {};
// Leaving out must not lose anything, so each row carries a value that stays beside one that goes.
// In HolderThatIsAlsoTheAbuseContact the single entity is shown once for each role among the key
// facts, with its email only under "Abuse Contact". What neither share showed, such as street and
// handle, follows once under the joint label "Registrant/Abuse Contact".
TEST_P(LessClutter, LeavesOutWhatRepeats) {
    ExpectLines(GetParam());
}

// A name server gets a later block only if something is left to say: ns1 has its status, ns2 its
// handle, and ns3 has nothing and no block. Links whose rel is "self" are dropped from name
// servers, events, remarks and notices alike; others stay, with the rel in brackets where there is
// one. A remark's text joins its title only as a single word, so YES does and "two words" starts a
// new line. The last row also pins the order of blocks: remarks come before notices although the
// reply lists notices first.
INSTANTIATE_TEST_SUITE_P(
    RdapKeyFacts, LessClutter,
    testing::Values(
        // One entity that both holds a network and is its abuse contact:
        // what either share showed among the key facts is not said again
        // with the contacts.
        FactsCase{
            "HolderThatIsAlsoTheAbuseContact",
            R"({"objectClassName":"ip network","handle":"NET-1","entities":[)"
            R"({"roles":["registrant","abuse"],"handle":"E1","vcardArray":["vcard",[)"
            R"(["fn",{},"text","Holder Org"],["kind",{},"text","org"],)"
            R"(["email",{},"text","abuse@x.example"],)"
            R"(["adr",{},"text",["","","1 Main St","Madrid","MD","28001","SPAIN"]]]]}]})",
            {"Network Handle: NET-1", "Registrant Name: Holder Org", "Registrant Kind: org",
             "Registrant State/Province: MD", "Registrant Country: SPAIN",
             "Abuse Contact Name: Holder Org", "Abuse Contact Email: abuse@x.example", "",
             "Registrant/Abuse Contact Street: 1 Main St", "Registrant/Abuse Contact City: Madrid",
             "Registrant/Abuse Contact Postal Code: 28001", "Registrant/Abuse Contact Handle: E1"}},
        // Names and addresses among the key facts, the rest after the
        // contacts under each name.
        FactsCase{
            "NameServerDetailsAfterTheContacts",
            R"({"objectClassName":"domain","ldhName":"a.example","nameservers":[)"
            R"({"ldhName":"ns1.a.example","handle":"NS1.A.EXAMPLE","status":["active"],)"
            R"("ipAddresses":{"v4":["192.0.2.1"]}},)"
            R"({"ldhName":"ns2.a.example","handle":"H-2","links":[{"rel":"self",)"
            R"("href":"https://r.example/ns2"}]},{"ldhName":"ns3.a.example"}],)"
            R"("entities":[{"roles":["technical"],"handle":"T"}]})",
            {"Domain Name: a.example", "Name Server: ns1.a.example", "Name Server IPv4: 192.0.2.1",
             "Name Server: ns2.a.example", "Name Server: ns3.a.example", "", "Tech Handle: T", "",
             "Name Server: ns1.a.example", "Name Server Status: active (ok)", "",
             "Name Server: ns2.a.example", "Name Server Handle: H-2"}},
        FactsCase{"DomainHandleThatIsItsName",
                  R"({"objectClassName":"domain","handle":"A.example","ldhName":"a.EXAMPLE"})",
                  {"Domain Name: a.EXAMPLE"}},
        FactsCase{
            "OneWordRemarksOnTheirTitlesLine",
            R"({"remarks":[{"type":"restricted","description":["YES"]},)"
            R"({"title":"T","description":["two words"]},)"
            R"({"title":"U","description":["A","B"]}]})",
            {"Remark: [restricted] YES", "", "Remark: T", "two words", "", "Remark: U", "A", "B"}},
        // nic.cz's set of name servers reads as an object, not as JSON.
        FactsCase{
            "NameServerSetAsAnObject",
            R"({"objectClassName":"domain","ldhName":"a.cz","fred_nsset":{)"
            R"("objectClassName":"fred_nsset","handle":"NSS:1","nameservers":[)"
            R"({"objectClassName":"nameserver","ldhName":"ns.a.cz","handle":"ns.a.cz"}],)"
            R"("links":[{"rel":"self","href":"https://r.example/fred_nsset/NSS:1"}]}})",
            {"Domain Name: a.cz", "", "Name Server Set Handle: NSS:1", "Name Server: ns.a.cz"}},
        // Only the link to the object itself is left out of a notice's or a
        // remark's links.
        FactsCase{
            "SelfLinksInNoticesAndRemarksLeftOut",
            R"({"notices":[{"title":"N","links":[{"rel":"self","href":"https://r.example/s"},)"
            R"({"rel":"alternate","href":"https://r.example/a"}]}],)"
            R"("remarks":[{"title":"R","links":[{"rel":"self","href":"https://r.example/s"},)"
            R"({"href":"https://r.example/t"}]}],)"
            R"("events":[{"eventAction":"transfer","eventDate":"d","links":[{"rel":"self",)"
            R"("href":"https://r.example/s"},{"rel":"related","href":"https://r.example/e"}]}]})",
            {"Transfer Date: d", "Link (related): https://r.example/e", "", "Remark: R",
             "Link: https://r.example/t", "", "Notice: N",
             "Link (alternate): https://r.example/a"}}),
    CaseName());

}  // namespace
