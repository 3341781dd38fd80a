/*
 * Decides which entities of an object the key facts show and how much of each. SharesOf reads the
 * object once and pairs each chosen entity's address with its share bits; EntityShares::Of gathers
 * the bits back, climbing to the objects around. CardPartsShown, IdsShown and HandleShownAsName
 * turn the bits into what is shown. The pairs point into the parsed JSON and outer to another
 * EntityShares, so both must stay in place while the shares are used.
 */
#include "whois/rdap/RdapKeyShares.h"

#include <algorithm>

#include "whois/AsciiText.h"
#include "whois/rdap/RdapEntityFacts.h"
#include "whois/rdap/RdapModel.h"
#include "whois/rdap/RdapVcard.h"

namespace rdaprender {

namespace {

// The row of RdapKind::Entity lists no facts, so this is false for an entity whatever the fact.
bool RowHas(RdapKind kind, KeyFact fact) {
    const std::span<const KeyFact> facts = KindRowOf(kind).keyFacts;
    return std::find(facts.begin(), facts.end(), fact) != facts.end();
}

}  // namespace

unsigned EntityShares::Of(const RdapJson& entity) const {
    unsigned found = kNoShare;
    for (const EntityShares* at = this; at != nullptr; at = at->outer) {
        for (const auto& [shared, bits] : at->shares) {
            // Matched by address, not content: a copy of an entity finds no share. Bits add up
            // over repeated pairs and levels, so one that is acting registrar (2) and holder (8)
            // gives 10.
            if (shared == &entity) {
                found |= bits;
            }
        }
    }
    return found;
}

EntityShares SharesOf(const RdapJson& object, RdapKind kind, unsigned ownShares,
                      const EntityShares* outer, const std::string& entitiesPath) {
    EntityShares result;
    result.outer = outer;
    const RdapJson* entities = Member(object, "entities");
    if (entities == nullptr || !entities->is_array()) {
        // outer is set by now, so Of still finds shares given further out.
        return result;
    }
    const auto add = [&](const RdapJson& entity, unsigned bits) {
        result.shares.emplace_back(&entity, bits);
    };
    if (kind == RdapKind::Entity) {
        // A registrar's abuse contacts lead its lines, unless the registrar
        // itself is among the key facts only as a holder or an abuse contact.
        const bool led =
            (ownShares & kSummarized) == 0 || (ownShares & (kActingRegistrar | kAbuseContact)) != 0;
        if (led && HasRole(object, "registrar")) {
            for (const RdapJson& entity : *entities) {
                if (entity.is_object() && HasRole(entity, "abuse")) {
                    add(entity, kRegistrarAbuse);
                }
            }
        }
        return result;
    }
    result.key = ReadKeyEntities(object, *entities, entitiesPath);
    const KeyEntities& key = result.key;
    // Other registrars and the registrar's abuse contact take a share only beside an acting
    // registrar, as Registrars writes nothing without one.
    if (RowHas(kind, KeyFact::Registrar) && key.registrar) {
        add((*entities)[*key.registrar], kActingRegistrar);
        for (const std::size_t i : key.otherRegistrars) {
            add((*entities)[i], kOtherRegistrar);
        }
        if (key.registrarAbuse) {
            add((*entities)[*key.registrarAbuse], kRegistrarAbuse);
        }
    }
    if (key.holder) {
        if (RowHas(kind, KeyFact::Holder)) {
            add((*entities)[*key.holder], kHolder);
        }
        if (RowHas(kind, KeyFact::ResourceHolder)) {
            add((*entities)[*key.holder], kResourceHolder);
        }
    }
    if (RowHas(kind, KeyFact::AbuseContact) && key.abuse != nullptr) {
        add(*key.abuse, kAbuseContact);
    }
    return result;
}

unsigned CardPartsShown(const RdapJson& entity, unsigned shares) {
    if ((shares & kSummarized) == 0) {
        return kVcardNames;
    }
    unsigned parts = 0;
    if ((shares & kActingRegistrar) != 0) {
        parts |= kVcardNames;
    }
    if ((shares & (kRegistrarAbuse | kAbuseContact)) != 0) {
        parts |= kVcardNames | kVcardReach;
    }
    if ((shares & (kHolder | kResourceHolder)) != 0) {
        // Only one of the two is marked: with an organization on the card, the name stays unmarked
        // unless another share adds kVcardNames.
        parts |= kVcardWhere | kVcardForm | (CardText(entity, "org") ? kVcardOrg : kVcardName);
    }
    if ((shares & kResourceHolder) != 0) {
        parts |= kVcardKind;
    }
    return parts;
}

bool IdsShown(unsigned shares) {
    return (shares & (kActingRegistrar | kAbuseContact)) != 0;
}

bool HandleShownAsName(const RdapJson& entity, unsigned shares) {
    return (shares & (kActingRegistrar | kHolder | kResourceHolder)) != 0 &&
           StringMember(entity, "handle") != nullptr && !CardText(entity, "fn") &&
           !CardText(entity, "org");
}

bool RemarkShownWhole(const RdapJson& remark) {
    const RdapJson* description = Member(remark, "description");
    // Exactly two members, as a third would be lost from the single line. AbuseRemarks reads
    // description[0] as a string with no check of its own and relies on this test.
    return remark.is_object() && remark.size() == 2 && StringMember(remark, "title") != nullptr &&
           description != nullptr && description->is_array() && description->size() == 1 &&
           (*description)[0].is_string() &&
           (*description)[0].get_ref<const std::string&>().find('\n') == std::string::npos;
}

bool IsHolderRedaction(const RdapJson& redaction) {
    if (!redaction.is_object()) {
        return false;
    }
    const RedactionWords words = WordsOf(redaction);
    for (const char* field : {"Registrant Organization", "Registrant Name",
                              "Registrant State/Province", "Registrant Country"}) {
        if (EqualsIgnoringAsciiCase(words.name, field)) {
            return true;
        }
    }
    return false;
}

bool HolderRedactionShown(const RdapJson& object, RdapKind kind, const RdapJson& redaction) {
    const RdapJson* entities = Member(object, "entities");
    // The holder handlers write redactions only when entities is an array, even one without a
    // holder, so the same condition is asked here.
    return (RowHas(kind, KeyFact::Holder) || RowHas(kind, KeyFact::ResourceHolder)) &&
           entities != nullptr && entities->is_array() && IsHolderRedaction(redaction);
}

}  // namespace rdaprender
