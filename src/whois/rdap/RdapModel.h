// An RDAP reply read into typed facts, with no text output: who an entity
// is (its roles, status, card), which entity of an object plays which part
// among its key facts (the registrar that acts, the holder, the abuse
// contact), a name server's addresses, an entity's own networks and AS
// numbers, the dates, remarks and links. The renderer chooses and words
// lines from these; the members they leave out it still lists by name.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "whois/rdap/RdapJson.h"
#include "whois/rdap/RdapKinds.h"

namespace rdaprender {

// What an entity's card (jCard, RFC 7095) says of it, each value on one
// line. A property sent twice gives each value, in the card's order.
struct CardFacts {
    std::optional<std::string> name;          // fn
    std::optional<std::string> organization;  // org
    std::optional<std::string> kind;          // individual, org, group
    std::vector<std::string> emails;
    std::vector<std::string> phones;  // without the tel: scheme
    std::vector<std::string> faxes;   // a tel whose type says fax
    // The adr's country component, else its cc parameter (RFC 8605), else
    // the label's last line where that is a country's name or code; never
    // a city or a street.
    std::optional<std::string> country;
};
CardFacts ReadCard(const RdapJson& card);

struct EntityFacts {
    std::optional<std::string> handle;
    std::vector<std::string> roles;  // as sent
    std::vector<std::string> statuses;
    bool maintainer = false;  // an RIR's "...-MNT": it keeps the record, holds nothing
    bool retired = false;     // inactive or removed
    CardFacts card;
};
EntityFacts ReadEntity(const RdapJson& entity);

// An entity's own network or AS number (ARIN's "networks" and "autnums"),
// as a short record: its handle, the range or the one number, its name.
struct ResourceFacts {
    std::optional<std::string> handle;
    std::optional<std::string> first;  // "192.0.2.0", "AS64496"
    std::optional<std::string> last;
    std::optional<std::string> name;
};
// The objects of the array, of RdapKind::Network or RdapKind::Autnum;
// items that are no object are left out.
std::vector<ResourceFacts> ReadResources(const RdapJson& list, RdapKind kind);

struct NameServerFacts {
    std::optional<std::string> ldhName;
    std::optional<std::string> unicodeName;
    std::vector<std::string> v4;
    std::vector<std::string> v6;
};
NameServerFacts ReadNameServer(const RdapJson& nameserver);

struct EventFacts {
    std::string action;
    std::string date;  // as sent
    std::optional<std::string> actor;
    bool hasZone = false;  // without its zone a date is no instant
};
// An event with an action and a date; nullopt for any other value.
std::optional<EventFacts> ReadEvent(const RdapJson& event);
// The events of the array that have an action and a date, in its order.
std::vector<EventFacts> ReadEvents(const RdapJson& list);

struct LinkFacts {
    std::optional<std::string> rel;
    std::string href;
    std::optional<std::string> title;
    std::optional<std::string> value;
};
// A link with a target; nullopt for any other value.
std::optional<LinkFacts> ReadLink(const RdapJson& link);
// The links of the array that have a target.
std::vector<LinkFacts> ReadLinks(const RdapJson& list);

// A remark or notice; one sent as an object instead of an array reads as
// the one it is.
struct RemarkFacts {
    std::optional<std::string> title;
    std::optional<std::string> type;
    std::vector<std::string> description;  // as sent: a line may hold breaks
    std::vector<LinkFacts> links;
};
std::vector<RemarkFacts> ReadRemarks(const RdapJson& remarksOrOne);

// Which entities of an object take a share of its key facts, by their
// places in its "entities" array; the object's row in the kinds table says
// which of the shares its lines show.
struct KeyEntities {
    // The registrar acting for the object (ActingRegistrar), and any other.
    std::optional<std::size_t> registrar;
    std::vector<std::size_t> otherRegistrars;
    // The registrant that holds the object: the organization among several
    // (RIPE gives its maintainers that role too), never a maintainer.
    std::optional<std::size_t> holder;
    // The object's own abuse contact, else the first one nested in its
    // contacts (as ARIN nests it), with where it sits.
    const RdapJson* abuse = nullptr;
    std::string abusePath;  // "entities[0].entities[1]", from the array's path
    // An abuse contact beside the registrar instead of inside it
    // (namecheap): the registrar's, unless one sits inside.
    std::optional<std::size_t> registrarAbuse;
};
// `entities` is the object's array, `path` where it sits.
KeyEntities ReadKeyEntities(const RdapJson& object, const RdapJson& entities,
                            const std::string& path);

// The whole of one object, as far as it is known.
struct ObjectFacts {
    std::optional<std::string> handle;
    std::optional<std::string> ldhName;
    std::optional<std::string> name;
    std::vector<std::string> statuses;
    std::vector<EntityFacts> entities;  // the objects of "entities", in order
    std::vector<NameServerFacts> nameServers;
    std::vector<ResourceFacts> networks;  // an entity's own
    std::vector<ResourceFacts> autnums;
    std::vector<EventFacts> events;
    std::vector<RemarkFacts> remarks;
    std::vector<RemarkFacts> notices;
    std::vector<LinkFacts> links;
    KeyEntities keyEntities;
};
ObjectFacts ReadObject(const RdapJson& object);

}  // namespace rdaprender
