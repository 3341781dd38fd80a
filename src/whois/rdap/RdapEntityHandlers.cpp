// Entities: their shares among the key facts (RdapKeyEntityHandlers.cpp),
// the contacts by role, each rendered once, and the fields a server says it
// withheld.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "whois/AsciiText.h"
#include "whois/rdap/RdapEntityFacts.h"
#include "whois/rdap/RdapHandlers.h"
#include "whois/rdap/RdapKeyShares.h"
#include "whois/rdap/RdapLabels.h"
#include "whois/rdap/RdapModel.h"
#include "whois/rdap/RdapVcard.h"

namespace {

// Where an entity goes among the contacts: by its first-ranked role; a
// maintainer after every contact.
std::size_t ContactRank(const RdapJson& entity) {
    if (rdaprender::IsMaintainer(entity)) {
        return RoleRank("") + 1;
    }
    std::size_t rank = RoleRank("");
    if (const RdapJson* roles = Member(entity, "roles"); roles != nullptr && roles->is_array()) {
        for (const RdapJson& role : *roles) {
            if (const std::string* text = AsString(role)) {
                rank = std::min(rank, RoleRank(*text));
            }
        }
    }
    return rank;
}

}  // namespace

namespace rdaprender {

namespace {

bool OwnResources(Walker& w, const MemberView& m, RdapKind kind);
void ShowEntity(Walker& w, const RdapJson& entity, const Scope& scope);

}  // namespace

bool Roles(Walker& /*w*/, const MemberView& m) {
    return m.scope.kind == RdapKind::Entity && m.value.is_array();
}
// Shown by an earlier walk over the same object.
bool ShownBefore(Walker& /*w*/, const MemberView& m) {
    return m.value.is_array();
}

// A registrar's abuse contact is one of its key facts: how to reach it.
// The rest of it, and any other entity's abuse contact, comes with the
// contacts.
bool NestedAbuseEntities(Walker& w, const MemberView& m) {
    if (!m.value.is_array()) {
        return false;
    }
    if (!HasRole(m.object, "registrar")) {
        return true;
    }
    for (std::size_t i = 0; i < m.value.size(); ++i) {
        const RdapJson& entity = m.value[i];
        if (entity.is_object() && HasRole(entity, "abuse")) {
            Summarize(w, entity, EntityScope(entity, m.scope, MemberPath(m.path, i)),
                      kRegistrarAbuse);
        }
    }
    return true;
}

// An entity's own networks and AS numbers (ARIN's "networks" and
// "autnums"): how many, then each by its handle, range and name.
bool OwnNetworks(Walker& w, const MemberView& m) {
    return OwnResources(w, m, RdapKind::Network);
}
bool OwnAutnums(Walker& w, const MemberView& m) {
    return OwnResources(w, m, RdapKind::Autnum);
}

namespace {
bool OwnResources(Walker& w, const MemberView& m, RdapKind kind) {
    if (!m.value.is_array()) {
        return false;
    }
    const std::string label = Join(m.scope.plainNoun, KindRowOf(kind).noun);
    w.Out().Field(label + "s", std::to_string(m.value.size()));
    for (std::size_t i = 0; i < m.value.size(); ++i) {
        if (!m.value[i].is_object()) {
            w.Out().Other(MemberPath(m.path, i), m.value[i]);
        }
    }
    for (const ResourceFacts& resource : ReadResources(m.value, kind)) {
        std::string record;
        const auto add = [&](const std::optional<std::string>& text) {
            if (text && !text->empty()) {
                record += (record.empty() ? "" : ", ") + *text;
            }
        };
        add(resource.handle);
        const std::optional<std::string>& first = resource.first;
        const std::optional<std::string>& last = resource.last;
        if (first && last && *first != *last) {
            add(*first + " - " + *last);
        } else if (first &&
                   (!resource.handle || !EqualsIgnoringAsciiCase(*resource.handle, *first))) {
            add(first);  // "AS393996" once, where it is the handle too
        }
        add(resource.name);
        w.Out().Field(label, record);
    }
    return true;
}
}  // namespace

bool Contacts(Walker& w, const MemberView& m) {
    if (!m.value.is_array()) {
        return false;
    }
    // The shares of the key facts this object's entities took, decided
    // from the object alone: what of each the contacts still show.
    const EntityShares& shares = ObjectShares(m);
    std::vector<std::pair<std::size_t, std::size_t>> order;  // rank, index
    for (std::size_t i = 0; i < m.value.size(); ++i) {
        if (!m.value[i].is_object()) {
            w.Out().Other(MemberPath(m.path, i), m.value[i]);
        } else {
            order.emplace_back(ContactRank(m.value[i]), i);
        }
    }
    std::stable_sort(order.begin(), order.end());
    // A contact with nothing left to show leaves no empty block; the
    // contacts of an entity that is the reply have blocks of their own.
    const bool blocks = m.scope.kind != RdapKind::Entity || m.scope.topLevel;
    for (const auto& [rank, i] : order) {
        if (blocks) {
            w.Out().EndBlock();
        }
        const RdapJson& entity = m.value[i];
        Scope scope = EntityScope(entity, m.scope, MemberPath(m.path, i), shares.Of(entity));
        scope.sharesAround = &shares;
        ShowEntity(w, entity, scope);
        if (blocks) {
            w.Out().EndBlock();
        }
    }
    return true;
}
// An entity's key facts, among the object's; the rest of it comes with
// the contacts.
void Summarize(Walker& w, const RdapJson& entity, const Scope& scope, KeyShare share) {
    Scope summary = scope;
    summary.summaryParts = CardPartsShown(entity, share);
    w.Walk(entity, summary, {SummaryOf(share)}, Rest::LeftToAnotherWalk);
}

namespace {
void ShowEntity(Walker& w, const RdapJson& entity, const Scope& scope) {
    if ((scope.shares & kSummarized) != 0) {
        WalkObject(w, entity, scope, {kEntityShownBefore, kEntityDetails});
    } else {
        WalkObject(w, entity, scope, {kEntitySummary, kEntityDetails});
    }
}
}  // namespace

bool VcardSummary(Walker& w, const MemberView& m) {
    return RenderVcard(m.value, m.path, m.scope.noun, m.scope.role, m.scope.summaryParts, w.Out());
}
bool VcardRest(Walker& w, const MemberView& m) {
    const unsigned shown = CardPartsShown(m.object, m.scope.shares);
    return RenderVcard(m.value, m.path, m.scope.noun, m.scope.role, kVcardAll & ~shown, w.Out());
}

// A registrar known only by its handle is named by it; a holder shows it.
bool HandleAsName(Walker& w, const MemberView& m) {
    const std::string* handle = AsString(m.value);
    if (handle != nullptr && !CardText(m.object, "fn") && !CardText(m.object, "org")) {
        w.Out().Field(m.label.empty() ? m.scope.noun : Join(m.scope.noun, m.label),
                      OneLine(*handle));
    }
    return handle != nullptr;
}
// A handle that repeats what is shown already (the name it stood for, the
// IANA ID, as Verisign gives registrars) is left out.
bool EntityHandle(Walker& w, const MemberView& m) {
    const std::string* handle = AsString(m.value);
    if (handle == nullptr) {
        return Scalar(w, m);
    }
    if (HandleShownAsName(m.object, m.scope.shares)) {
        return true;
    }
    for (const char* property : {"fn", "org"}) {
        const std::optional<std::string> name = CardText(m.object, property);
        if (name && EqualsIgnoringAsciiCase(*name, OneLine(*handle))) {
            return true;
        }
    }
    if (const RdapJson* ids = Member(m.object, "publicIds"); ids != nullptr && ids->is_array()) {
        for (const RdapJson& id : *ids) {
            const std::string* identifier = StringMember(id, "identifier");
            if (identifier != nullptr && *identifier == *handle) {
                return true;
            }
        }
    }
    return Scalar(w, m);
}

// MarkMonitor's "contact_URI": the web form that reaches a contact whose
// e-mail is withheld, as the vCard's contact-uri is.
bool ContactFormSummary(Walker& w, const MemberView& m) {
    const std::string* form = AsString(m.value);
    if (form != nullptr) {
        w.Out().Field(Join(m.scope.noun, rdaplabel::kContactForm), OneLine(*form));
    }
    return form != nullptr;
}
bool ContactFormRest(Walker& w, const MemberView& m) {
    if ((m.scope.shares & kSummarized) != 0 &&
        (CardPartsShown(m.object, m.scope.shares) & kVcardForm) != 0) {
        return m.value.is_string();
    }
    return ContactFormSummary(w, m);
}

// A registrar's "about" link (ICANN's RDAP response profile): its target is
// the registrar's web site, its value the registrar's RDAP service.
bool AboutLinks(Walker& w, const MemberView& m) {
    if (!m.value.is_array()) {
        return false;
    }
    if (!HasRole(m.object, "registrar")) {
        return true;
    }
    for (const RdapJson& link : m.value) {
        const std::string* rel = StringMember(link, "rel");
        const std::string* href = StringMember(link, "href");
        if (rel == nullptr || href == nullptr || !EqualsIgnoringAsciiCase(*rel, "about")) {
            continue;
        }
        w.Out().Field(Join(m.scope.noun, rdaplabel::kUrl), OneLine(*href));
        const std::string* value = StringMember(link, "value");
        if (value != nullptr && *value != *href) {
            w.Out().Field(Join(m.scope.noun, rdaplabel::kRdapService), OneLine(*value));
        }
        break;
    }
    return true;
}

// "Registrar IANA ID: 292"; members beside the type and the identifier
// are listed at the end.
bool PublicIdsRest(Walker& w, const MemberView& m) {
    return IdsShown(m.scope.shares) ? m.value.is_array() : PublicIds(w, m);
}
bool PublicIds(Walker& w, const MemberView& m) {
    return w.EachObject(m.value, m.path, [&](const RdapJson& id, const std::string& path) {
        const std::string* type = StringMember(id, "type");
        const std::string* identifier = StringMember(id, "identifier");
        if (type == nullptr || identifier == nullptr) {
            w.Out().Other(path, id);
            return;
        }
        const bool ianaId = EqualsIgnoringAsciiCase(*type, "IANA Registrar ID");
        w.Out().Field(Join(m.scope.noun, ianaId ? std::string(rdaplabel::kIanaId) : OneLine(*type)),
                      OneLine(*identifier));
        for (const auto& [key, member] : id.items()) {
            if (key != "type" && key != "identifier") {
                w.Out().Other(MemberPath(path, key), member);
            }
        }
    });
}

// RFC 9537: "Registrant Phone: redacted (Server policy)". The paths say
// where in the JSON the value was; a reader has no use for them.
bool Redactions(Walker& w, const MemberView& m) {
    if (m.scope.topLevel) {
        w.Out().EndBlock();
    }
    const bool shown =
        w.EachObject(m.value, m.path, [&](const RdapJson& redaction, const std::string& path) {
            for (const auto& [key, member] : redaction.items()) {
                const bool text = key == "name" || key == "reason";
                const bool readable = text && (StringMember(member, "description") != nullptr ||
                                               StringMember(member, "type") != nullptr);
                if (!readable && (text || !member.is_string() ||
                                  (key != "method" && key != "prePath" && key != "postPath" &&
                                   key != "replacementPath" && key != "pathLang"))) {
                    w.Out().Other(MemberPath(path, key), member);
                }
            }
            // The holder's withheld fields stand beside it among the key facts.
            if (!HolderRedactionShown(m.object, m.scope.kind, redaction)) {
                const RedactionWords words = WordsOf(redaction);
                w.Out().Field(words.name, RedactedValue(words.reason));
            }
        });
    if (m.scope.topLevel) {
        w.Out().EndBlock();
    }
    return shown;
}

}  // namespace rdaprender
