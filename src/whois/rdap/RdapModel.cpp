/*
 * Turns the JSON of an RDAP reply into plain structs. ReadObject is the widest entry: it hands
 * each known member to a smaller reader, which can also be called alone, and gathers the results
 * in one ObjectFacts. The readers tolerate malformed input: a missing member or a value of the
 * wrong shape leaves its fact empty or its item out, and no error is reported. Nearly all facts
 * are copies, but the abuse contact in KeyEntities is a pointer into the JSON, so that JSON must
 * outlive the facts and stay unchanged.
 */
#include "whois/rdap/RdapModel.h"

#include <algorithm>
#include <string_view>

#include "whois/AsciiText.h"
#include "whois/rdap/RdapDate.h"
#include "whois/rdap/RdapEntityFacts.h"
#include "whois/rdap/RdapLines.h"
#include "whois/rdap/RdapVcard.h"

namespace rdaprender {

namespace {

// The items of a list that read as Facts; a list that is not one has none,
// and an item that does not read is left out.
template <typename Facts>
std::vector<Facts> ReadEach(const RdapJson& list, std::optional<Facts> (*read)(const RdapJson&)) {
    std::vector<Facts> facts;
    if (list.is_array()) {
        for (const RdapJson& item : list) {
            if (std::optional<Facts> one = read(item)) {
                facts.push_back(std::move(*one));
            }
        }
    }
    return facts;
}

// Yields nullopt only where StringMember finds no string; an empty string is not turned into
// nullopt here, so a caller that cares must test for both.
std::optional<std::string> Text(const RdapJson& object, std::string_view member) {
    const std::string* text = StringMember(object, member);
    return text == nullptr ? std::nullopt : std::optional<std::string>(OneLine(*text));
}
// For members that may come as a number instead of a string, such as startAutnum; Text would lose
// those.
std::optional<std::string> ScalarMember(const RdapJson& object, std::string_view member) {
    const RdapJson* value = Member(object, member);
    return value == nullptr ? std::nullopt : ScalarText(*value);
}

// Takes a pointer so that the result of Member can be passed straight in: null, or a value that is
// no array, gives an empty list. Items that are no strings are dropped, so a position in the
// result need not match the one in the JSON.
std::vector<std::string> Strings(const RdapJson* list) {
    std::vector<std::string> texts;
    if (list != nullptr && list->is_array()) {
        for (const RdapJson& item : *list) {
            if (const std::string* text = AsString(item)) {
                texts.push_back(OneLine(*text));
            }
        }
    }
    return texts;
}

bool TypeSaysFax(const RdapJson& params) {
    const RdapJson* type = Member(params, "type");
    if (type == nullptr) {
        return false;
    }
    const auto isFax = [](const RdapJson& item) {
        const std::string* text = AsString(item);
        return text != nullptr && EqualsIgnoringAsciiCase(*text, "fax");
    };
    // A jCard type parameter is one string or an array of strings, and both forms must be tested:
    // "fax" alone and ["voice", "fax"] each count as fax.
    return isFax(*type) || (type->is_array() && std::any_of(type->begin(), type->end(), isFax));
}

// Where an address is: its country component, else the cc parameter, else
// a label whose last line (not its only one) names a country.
std::optional<std::string> AddressCountry(const RdapJson& params, const RdapJson& value) {
    // A structured jCard address has seven components with the country last, hence index 6. The
    // size is tested first, so a shorter array or a plain string is never indexed; an empty
    // country falls through to the parameters.
    if (value.is_array() && value.size() == 7) {
        const std::optional<std::string> country = VcardValueText(value[6]);
        if (country && !country->empty()) {
            return OneLine(*country);
        }
    }
    if (const std::string* cc = StringMember(params, "cc"); cc != nullptr && !cc->empty()) {
        return OneLine(*cc);
    }
    const std::string* label = StringMember(params, "label");
    return label == nullptr ? std::nullopt : CountryOfAddressLabel(*label);
}

// The first non-empty value wins: of two fn properties "A" and "B", the name stays "A".
void SetOnce(std::optional<std::string>& fact, const std::string& text) {
    if (!fact && !text.empty()) {
        fact = text;
    }
}

}  // namespace

CardFacts ReadCard(const RdapJson& card) {
    CardFacts facts;
    // A jCard is a pair, the word "vcard" and the array of properties; any other shape gives facts
    // with nothing set.
    if (!card.is_array() || card.size() != 2 || !card[1].is_array()) {
        return facts;
    }
    for (const RdapJson& property : card[1]) {
        // A property is laid out as name, parameters, value type, value. The size test comes first
        // because the indexing here and below relies on it. Values after index 3 are not read.
        if (!property.is_array() || property.size() < 4 || !property[0].is_string() ||
            !property[1].is_object()) {
            continue;
        }
        const std::string& name = property[0].get_ref<const std::string&>();
        const RdapJson& params = property[1];
        const std::optional<std::string> text = VcardValueText(property[3]);
        // Addresses are handled before the test for empty text, since the country may stand in the
        // parameters while the value itself has no text. Later addresses are tried until one
        // yields a country.
        if (EqualsIgnoringAsciiCase(name, "adr")) {
            if (!facts.country) {
                facts.country = AddressCountry(params, property[3]);
            }
            continue;
        }
        if (!text || text->empty()) {
            continue;
        }
        const std::string value = OneLine(*text);
        if (EqualsIgnoringAsciiCase(name, "fn")) {
            SetOnce(facts.name, value);
        } else if (EqualsIgnoringAsciiCase(name, "org")) {
            SetOnce(facts.organization, value);
        } else if (EqualsIgnoringAsciiCase(name, "kind")) {
            SetOnce(facts.kind, value);
        } else if (EqualsIgnoringAsciiCase(name, "email")) {
            facts.emails.push_back(value);
        } else if (EqualsIgnoringAsciiCase(name, "tel")) {
            (TypeSaysFax(params) ? facts.faxes : facts.phones)
                .push_back(VcardTelephoneNumber(value));
        }
    }
    return facts;
}

EntityFacts ReadEntity(const RdapJson& entity) {
    EntityFacts facts;
    facts.handle = Text(entity, "handle");
    facts.roles = Strings(Member(entity, "roles"));
    facts.statuses = Strings(Member(entity, "status"));
    facts.maintainer = IsMaintainer(entity);
    facts.retired = IsRetired(entity);
    if (const RdapJson* card = Member(entity, "vcardArray")) {
        facts.card = ReadCard(*card);
    }
    return facts;
}

// Any kind but Network is read with the AS number members. An object with none of the known
// members still gives a record, with its fields unset.
std::vector<ResourceFacts> ReadResources(const RdapJson& list, RdapKind kind) {
    std::vector<ResourceFacts> resources;
    if (!list.is_array()) {
        return resources;
    }
    const bool network = kind == RdapKind::Network;
    // A startAutnum of 64496 becomes "AS64496", while an address stays as sent. The prefix is
    // added only to a value that is present, so a missing number stays unset instead of becoming a
    // bare "AS".
    const std::string prefix = network ? "" : "AS";
    for (const RdapJson& item : list) {
        if (!item.is_object()) {
            continue;
        }
        ResourceFacts facts;
        facts.handle = ScalarMember(item, "handle");
        const std::optional<std::string> first =
            ScalarMember(item, network ? "startAddress" : "startAutnum");
        const std::optional<std::string> last =
            ScalarMember(item, network ? "endAddress" : "endAutnum");
        if (first) {
            facts.first = prefix + *first;
        }
        if (last) {
            facts.last = prefix + *last;
        }
        facts.name = ScalarMember(item, "name");
        resources.push_back(std::move(facts));
    }
    return resources;
}

NameServerFacts ReadNameServer(const RdapJson& nameserver) {
    NameServerFacts facts;
    facts.ldhName = Text(nameserver, "ldhName");
    facts.unicodeName = Text(nameserver, "unicodeName");
    if (const RdapJson* addresses = Member(nameserver, "ipAddresses")) {
        facts.v4 = Strings(Member(*addresses, "v4"));
        facts.v6 = Strings(Member(*addresses, "v6"));
    }
    return facts;
}

std::optional<EventFacts> ReadEvent(const RdapJson& event) {
    const std::string* action = StringMember(event, "eventAction");
    const std::string* date = StringMember(event, "eventDate");
    if (action == nullptr || date == nullptr) {
        return std::nullopt;
    }
    // The values are matched to the fields by position. Action and date are both strings, so
    // swapping them would still compile. These two are kept raw, while the actor is put on one
    // line.
    return EventFacts{*action, *date, Text(event, "eventActor"), RdapDateHasZone(*date)};
}

std::vector<EventFacts> ReadEvents(const RdapJson& list) {
    return ReadEach(list, &ReadEvent);
}

std::optional<LinkFacts> ReadLink(const RdapJson& link) {
    const std::string* href = StringMember(link, "href");
    if (href == nullptr) {
        return std::nullopt;
    }
    // Filled by position as well: rel, title and value share a type, so their order must follow
    // the struct's.
    return LinkFacts{Text(link, "rel"), OneLine(*href), Text(link, "title"), Text(link, "value")};
}

std::vector<LinkFacts> ReadLinks(const RdapJson& list) {
    return ReadEach(list, &ReadLink);
}

std::vector<RemarkFacts> ReadRemarks(const RdapJson& remarksOrOne) {
    std::vector<RemarkFacts> remarks;
    const auto read = [&](const RdapJson& remark) {
        RemarkFacts facts;
        facts.title = Text(remark, "title");
        facts.type = Text(remark, "type");
        if (const RdapJson* description = Member(remark, "description");
            description != nullptr && description->is_array()) {
            // The lines are copied without OneLine, so their own breaks survive. A description
            // that is a single string instead of an array gives no lines.
            for (const RdapJson& line : *description) {
                if (const std::string* text = AsString(line)) {
                    facts.description.push_back(*text);
                }
            }
        }
        if (const RdapJson* links = Member(remark, "links")) {
            facts.links = ReadLinks(*links);
        }
        remarks.push_back(std::move(facts));
    };
    if (remarksOrOne.is_object()) {
        read(remarksOrOne);
    } else if (remarksOrOne.is_array()) {
        for (const RdapJson& remark : remarksOrOne) {
            if (remark.is_object()) {
                read(remark);
            }
        }
    }
    return remarks;
}

// The places returned count the items of the JSON array, including any that are no objects. The
// parts are chosen independently, so one entity may fill several: an abuse contact beside the
// registrar can be both registrarAbuse and abuse.
KeyEntities ReadKeyEntities(const RdapJson& object, const RdapJson& entities,
                            const std::string& path) {
    KeyEntities key;
    if (!entities.is_array()) {
        return key;
    }
    const auto entityWith = [&](std::size_t i, std::string_view role) {
        return entities[i].is_object() && HasRole(entities[i], role);
    };
    std::vector<std::size_t> registrars;
    for (std::size_t i = 0; i < entities.size(); ++i) {
        if (entityWith(i, "registrar")) {
            registrars.push_back(i);
        }
    }
    if (!registrars.empty()) {
        // Called only with at least one candidate. The result is dereferenced below and compared
        // with places in the array, so it must be set and be such a place.
        key.registrar = ActingRegistrar(object, entities, registrars);
        for (const std::size_t i : registrars) {
            if (i != *key.registrar) {
                key.otherRegistrars.push_back(i);
            }
        }
        // Only the acting registrar's own contacts are searched here. An abuse contact found
        // inside keeps the loop below from running, which leaves registrarAbuse unset.
        const RdapJson* nested = Member(entities[*key.registrar], "entities");
        const bool abuseInside = nested != nullptr && nested->is_array() &&
                                 std::any_of(nested->begin(), nested->end(), [](const RdapJson& e) {
                                     return e.is_object() && HasRole(e, "abuse");
                                 });
        for (std::size_t i = 0; i < entities.size() && !abuseInside; ++i) {
            // An entity that is itself a registrar is passed over even if it has the abuse role
            // too, so another registrar's entry is not taken for this one's contact.
            if (entityWith(i, "abuse") && !HasRole(entities[i], "registrar")) {
                key.registrarAbuse = i;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < entities.size(); ++i) {
        if (!entityWith(i, "registrant") || IsMaintainer(entities[i])) {
            continue;
        }
        // The first registrant is provisional; the first one whose card says org replaces it and
        // ends the search. With an individual at 0 and organizations at 2 and 3, the holder is 2;
        // with no organization it stays 0.
        if (!key.holder) {
            key.holder = i;
        }
        const std::optional<std::string> kind = CardText(entities[i], "kind");
        if (kind && EqualsIgnoringAsciiCase(*kind, "org")) {
            key.holder = i;
            break;
        }
    }
    // The object's direct contacts are searched in full before any nested one, so a direct contact
    // late in the array still beats one nested in the first entity.
    for (std::size_t i = 0; i < entities.size() && key.abuse == nullptr; ++i) {
        if (entityWith(i, "abuse")) {
            key.abuse = &entities[i];
            key.abusePath = MemberPath(path, i);
        }
    }
    // Runs only if no direct contact was found, and looks one level down, no deeper. The null test
    // in both loop conditions stops the search at the first match.
    for (std::size_t i = 0; i < entities.size() && key.abuse == nullptr; ++i) {
        const RdapJson* nested = Member(entities[i], "entities");
        for (std::size_t k = 0;
             nested != nullptr && nested->is_array() && k < nested->size() && key.abuse == nullptr;
             ++k) {
            if ((*nested)[k].is_object() && HasRole((*nested)[k], "abuse")) {
                key.abuse = &(*nested)[k];
                key.abusePath = MemberPath(MemberPath(MemberPath(path, i), "entities"), k);
            }
        }
    }
    return key;
}

ObjectFacts ReadObject(const RdapJson& object) {
    ObjectFacts facts;
    facts.handle = Text(object, "handle");
    facts.ldhName = Text(object, "ldhName");
    facts.name = Text(object, "name");
    facts.statuses = Strings(Member(object, "status"));
    if (const RdapJson* entities = Member(object, "entities");
        entities != nullptr && entities->is_array()) {
        for (const RdapJson& entity : *entities) {
            // Skipping non-objects shifts positions: for [null, registrar] the registrar is at 0
            // in facts.entities but at 1 in keyEntities, whose places refer to the JSON array.
            if (entity.is_object()) {
                facts.entities.push_back(ReadEntity(entity));
            }
        }
        // Gets the JSON array itself, not the entities just read, because it needs their nested
        // contacts, which EntityFacts does not keep.
        facts.keyEntities = ReadKeyEntities(object, *entities, "entities");
    }
    if (const RdapJson* nameservers = Member(object, "nameservers");
        nameservers != nullptr && nameservers->is_array()) {
        for (const RdapJson& nameserver : *nameservers) {
            if (nameserver.is_object()) {
                facts.nameServers.push_back(ReadNameServer(nameserver));
            }
        }
    }
    // No array test is needed here or for the members below, as the readers called make their own.
    if (const RdapJson* networks = Member(object, "networks")) {
        facts.networks = ReadResources(*networks, RdapKind::Network);
    }
    if (const RdapJson* autnums = Member(object, "autnums")) {
        facts.autnums = ReadResources(*autnums, RdapKind::Autnum);
    }
    if (const RdapJson* events = Member(object, "events")) {
        facts.events = ReadEvents(*events);
    }
    if (const RdapJson* remarks = Member(object, "remarks")) {
        facts.remarks = ReadRemarks(*remarks);
    }
    if (const RdapJson* notices = Member(object, "notices")) {
        facts.notices = ReadRemarks(*notices);
    }
    if (const RdapJson* links = Member(object, "links")) {
        facts.links = ReadLinks(*links);
    }
    return facts;
}

}  // namespace rdaprender
