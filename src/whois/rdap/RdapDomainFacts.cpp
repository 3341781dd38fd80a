/*
 * Reduces a domain record's JSON to a DomainFacts and words the differences between two of them.
 * ReadDomainFacts turns away records of another kind, then fills the facts one after another and
 * leaves unset what the record does not give. The helpers bring statuses and name servers to one
 * form and into sets, so ComparisonLines can test those for plain equality. InsertAfterKeyFacts
 * takes a finished block of lines and places it in a rendered record.
 */
#include "whois/rdap/RdapDomainFacts.h"

#include <algorithm>

#include "whois/AsciiText.h"
#include "whois/rdap/RdapDate.h"
#include "whois/rdap/RdapEntityFacts.h"
#include "whois/rdap/RdapKinds.h"
#include "whois/rdap/RdapLabels.h"
#include "whois/rdap/RdapModel.h"

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), ToAsciiLower);
    return text;
}

// The date of the first event of this action, where it names its zone.
std::optional<std::int64_t> EventDate(const RdapJson& object, bool (*is)(std::string_view)) {
    const RdapJson* events = Member(object, "events");
    if (events == nullptr) {
        return std::nullopt;
    }
    for (const rdaprender::EventFacts& event : rdaprender::ReadEvents(*events)) {
        // An event without a time zone does not end the search; a later one with the same action
        // can still supply the date.
        if (is(event.action) && event.hasZone) {
            return ParseRdapDate(event.date);
        }
    }
    return std::nullopt;
}

// Unset and empty differ: without a status array the fact is not compared at all, while an empty
// array gives an empty set, which is compared and shown as "none".
std::optional<std::set<std::string>> Statuses(const RdapJson& object) {
    const RdapJson* list = Member(object, "status");
    if (list == nullptr || !list->is_array()) {
        return std::nullopt;
    }
    // The set sorts and drops duplicates, so two servers that list the same names in another order
    // compare equal.
    std::set<std::string> names;
    for (const RdapJson& item : *list) {
        if (const std::string* text = AsString(item)) {
            // A status EppStatus does not map is kept as text, so it still counts in the
            // comparison.
            const std::optional<std::string_view> epp = EppStatus(*text);
            names.insert(epp ? std::string(*epp) : OneLine(*text));
        }
    }
    return names;
}

std::optional<std::set<std::string>> NameServers(const RdapJson& object) {
    const RdapJson* list = Member(object, "nameservers");
    if (list == nullptr || !list->is_array()) {
        return std::nullopt;
    }
    std::set<std::string> names;
    for (const RdapJson& item : *list) {
        if (const std::optional<std::string> name = rdaprender::ReadNameServer(item).ldhName) {
            std::string shown = Lower(*name);
            // Makes "ns1.example." and "ns1.example" the same entry. The test for empty comes
            // first because back() on an empty string is undefined.
            if (!shown.empty() && shown.back() == '.') {
                shown.pop_back();
            }
            names.insert(shown);
        }
    }
    return names;
}

// Leaves both registrar facts unset when the record has no array of entities or ReadKeyEntities
// picks no registrar.
void ReadRegistrar(const RdapJson& object, DomainFacts& facts) {
    const RdapJson* entities = Member(object, "entities");
    if (entities == nullptr || !entities->is_array()) {
        return;
    }
    const rdaprender::KeyEntities key = rdaprender::ReadKeyEntities(object, *entities, "entities");
    if (!key.registrar) {
        return;
    }
    // The index belongs to the array that was given to ReadKeyEntities and must be applied to that
    // same array.
    const RdapJson& registrar = (*entities)[*key.registrar];
    facts.registrarName = rdaprender::EntityName(registrar);
    if (const RdapJson* ids = Member(registrar, "publicIds"); ids != nullptr && ids->is_array()) {
        for (const RdapJson& id : *ids) {
            const std::string* type = StringMember(id, "type");
            const std::string* identifier = StringMember(id, "identifier");
            if (type != nullptr && identifier != nullptr &&
                EqualsIgnoringAsciiCase(*type, "IANA Registrar ID")) {
                facts.registrarId = OneLine(*identifier);
                // The first ID of this type counts; without the break a later one would replace
                // it.
                break;
            }
        }
    }
}

// Follows the sorted order of the set, so both halves of a difference line list their names alike.
std::string Joined(const std::set<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        text += (text.empty() ? "" : ", ") + item;
    }
    return text.empty() ? std::string("none") : text;
}

std::string RegistrarText(const DomainFacts& facts) {
    std::string text = facts.registrarName.value_or("(no name)");
    if (facts.registrarId) {
        text += " (IANA ID " + *facts.registrarId + ")";
    }
    return text;
}

// Rounds down before 1970 as well, where plain division rounds toward zero and would put -1 and 1
// on the same day. For -1 it gives -((1 + 86399) / 86400) = -1, for -86401 it gives -(172800 /
// 86400) = -2.
std::int64_t UtcDay(std::int64_t seconds) {
    return seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
}

}  // namespace

// A body that does not parse and a record that is no domain both give nullopt, so the caller
// cannot tell them apart.
std::optional<DomainFacts> ReadDomainFactsOfBody(std::string_view body) {
    const std::optional<RdapJson> root = ParseRdapJson(body);
    return root ? ReadDomainFacts(*root) : std::nullopt;
}

std::optional<DomainFacts> ReadDomainFacts(const RdapJson& root) {
    if (KindRowOf(root).kind != RdapKind::Domain) {
        return std::nullopt;
    }
    DomainFacts facts;
    facts.expiration = EventDate(root, IsRegistrarExpiration);
    // Reached also when the record has a registrar expiration but none with a time zone, so the
    // plain event can still fill the fact.
    if (!facts.expiration) {
        facts.expiration = EventDate(root, IsExpiration);
    }
    facts.statuses = Statuses(root);
    facts.nameServers = NameServers(root);
    ReadRegistrar(root, facts);
    if (const RdapJson* dnssec = Member(root, "secureDNS")) {
        // The type is tested before the read because get<bool> throws on other types; a string
        // "true" leaves the fact unset.
        if (const RdapJson* flag = Member(*dnssec, "delegationSigned");
            flag != nullptr && flag->is_boolean()) {
            facts.signedDelegation = flag->get<bool>();
        }
    }
    return facts;
}

std::vector<std::string> ComparisonLines(const DomainFacts& registry,
                                         const std::string& registryHost,
                                         const DomainFacts& registrar,
                                         const std::string& registrarHost) {
    std::vector<std::string> differences;
    // Takes each fact that both records give, whether or not they agree on it. It decides whether
    // there is a block at all and supplies the words of the agreement line.
    std::vector<std::string> compared;
    const std::string atRegistry = " at " + OneLine(registryHost);
    const std::string atRegistrar = " at " + OneLine(registrarHost);
    const auto differ = [&](const char* fact, const std::string& a, const std::string& b) {
        differences.push_back(std::string(fact) + " differs: " + a + atRegistry + "; " + b +
                              atRegistrar);
    };
    if (registry.expiration && registrar.expiration) {
        compared.push_back("the expiration date");
        // Two times 23 hours apart within one UTC day agree, while two a second apart across
        // midnight differ.
        if (UtcDay(*registry.expiration) != UtcDay(*registrar.expiration)) {
            differ("Expiration Date", UtcDateText(*registry.expiration).value_or("?"),
                   UtcDateText(*registrar.expiration).value_or("?"));
        }
    }
    if (registry.statuses && registrar.statuses) {
        compared.push_back("the status");
        if (*registry.statuses != *registrar.statuses) {
            differ("Status", Joined(*registry.statuses), Joined(*registrar.statuses));
        }
    }
    if (registry.nameServers && registrar.nameServers) {
        compared.push_back("the name servers");
        if (*registry.nameServers != *registrar.nameServers) {
            differ("Name Servers", Joined(*registry.nameServers), Joined(*registrar.nameServers));
        }
    }
    // One complete pair is enough to compare the registrars. Where both pairs are there, either
    // one differing gives the line, so equal IDs under different names are still reported. An ID
    // on one side and only a name on the other make no pair.
    const bool idsGiven = registry.registrarId && registrar.registrarId;
    const bool namesGiven = registry.registrarName && registrar.registrarName;
    if (idsGiven || namesGiven) {
        compared.push_back("the registrar");
        if ((idsGiven && *registry.registrarId != *registrar.registrarId) ||
            (namesGiven &&
             !EqualsIgnoringAsciiCase(*registry.registrarName, *registrar.registrarName))) {
            differ("Registrar", RegistrarText(registry), RegistrarText(registrar));
        }
    }
    if (registry.signedDelegation && registrar.signedDelegation) {
        compared.push_back("DNSSEC");
        if (*registry.signedDelegation != *registrar.signedDelegation) {
            const auto words = [](bool signedDelegation) {
                return std::string(signedDelegation ? "signedDelegation" : "unsigned");
            };
            differ("DNSSEC", words(*registry.signedDelegation), words(*registrar.signedDelegation));
        }
    }
    // With no fact in common there is no heading either; InsertAfterKeyFacts leaves the record
    // unchanged for an empty block.
    if (compared.empty()) {
        return {};
    }
    std::vector<std::string> lines{"Registry and registrar records compared:"};
    if (differences.empty()) {
        std::string agreed;
        for (std::size_t i = 0; i < compared.size(); ++i) {
            // Two facts read "a and b", three read "a, b and c". The test for the first item comes
            // before the test for the last, so a single fact gets no " and ".
            agreed += (i == 0 ? "" : i + 1 == compared.size() ? " and " : ", ") + compared[i];
        }
        lines.push_back("They agree on " + agreed + ".");
    }
    lines.insert(lines.end(), differences.begin(), differences.end());
    return lines;
}

void InsertAfterKeyFacts(std::vector<std::string>& lines, const std::vector<std::string>& block) {
    if (block.empty()) {
        return;
    }
    // The first empty line ends the key facts; a record without one is a single block, and the new
    // lines go at its end.
    const auto end = std::find(lines.begin(), lines.end(), std::string());
    // The leading empty line parts the block from the key facts. The empty line found above ends
    // up behind the block and parts it from what follows.
    std::vector<std::string> inserted{""};
    inserted.insert(inserted.end(), block.begin(), block.end());
    if (end == lines.end()) {
        lines.insert(lines.end(), inserted.begin(), inserted.end());
    } else {
        lines.insert(end, inserted.begin(), inserted.end());
    }
}
