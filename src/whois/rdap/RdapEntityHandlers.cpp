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
#include "whois/rdap/RdapLabels.h"
#include "whois/rdap/RdapRenderer.h"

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

bool Renderer::Roles(const MemberView& m) {
    return m.scope.kind == RdapKind::Entity && m.value.is_array();
}
// Shown by an earlier walk over the same object.
bool Renderer::ShownBefore(const MemberView& m) {
    return m.value.is_array();
}

// A registrar's abuse contact is one of its key facts: how to reach it.
// The rest of it, and any other entity's abuse contact, comes with the
// contacts.
bool Renderer::NestedAbuseEntities(const MemberView& m) {
    if (!m.value.is_array()) {
        return false;
    }
    if (!HasRole(m.object, "registrar")) {
        return true;
    }
    for (std::size_t i = 0; i < m.value.size(); ++i) {
        const RdapJson& entity = m.value[i];
        if (entity.is_object() && HasRole(entity, "abuse")) {
            Summarize(entity, EntityScope(entity, m.scope, MemberPath(m.path, i)),
                      kVcardNames | kVcardReach, kAbuseSummary);
        }
    }
    return true;
}

// An entity's own networks and AS numbers (ARIN's "networks" and
// "autnums"): how many, then each by its handle, range and name.
bool Renderer::OwnNetworks(const MemberView& m) {
    return OwnResources(m, RdapKind::Network);
}
bool Renderer::OwnAutnums(const MemberView& m) {
    return OwnResources(m, RdapKind::Autnum);
}
bool Renderer::OwnResources(const MemberView& m, RdapKind kind) {
    if (!m.value.is_array()) {
        return false;
    }
    const std::string label = Join(m.scope.plainNoun, KindRowOf(kind).noun);
    m_out.Field(label + "s", std::to_string(m.value.size()));
    for (std::size_t i = 0; i < m.value.size(); ++i) {
        if (!m.value[i].is_object()) {
            m_out.Other(MemberPath(m.path, i), m.value[i]);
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
        m_out.Field(label, record);
    }
    return true;
}
bool Renderer::Contacts(const MemberView& m) {
    if (!m.value.is_array()) {
        return false;
    }
    // The shares of the key facts this object's entities took, decided
    // from the object alone: what of each the contacts still show.
    const EntityShares shares =
        SharesOf(m.object, m.scope.kind, m.scope.shares, m.scope.sharesAround);
    std::vector<std::pair<std::size_t, std::size_t>> order;  // rank, index
    for (std::size_t i = 0; i < m.value.size(); ++i) {
        if (!m.value[i].is_object()) {
            m_out.Other(MemberPath(m.path, i), m.value[i]);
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
            m_out.EndBlock();
        }
        const RdapJson& entity = m.value[i];
        Scope scope = EntityScope(entity, m.scope, MemberPath(m.path, i), shares.Of(entity));
        scope.sharesAround = &shares;
        ShowEntity(entity, scope);
        if (blocks) {
            m_out.EndBlock();
        }
    }
    return true;
}
// An entity's key facts, among the object's; the rest of it comes with
// the contacts.
void Renderer::Summarize(const RdapJson& entity, const Scope& scope, unsigned vcardParts,
                         std::span<const MemberHandler> table) {
    Scope summary = scope;
    summary.summaryParts = vcardParts;
    Walk(entity, summary, {table}, Rest::LeftToAnotherWalk);
}
void Renderer::ShowEntity(const RdapJson& entity, const Scope& scope) {
    if ((scope.shares & kSummarized) != 0) {
        Walk(entity, scope, {kEntityShownBefore, kEntityDetails});
    } else {
        Walk(entity, scope, {kEntitySummary, kEntityDetails});
    }
}

bool Renderer::VcardSummary(const MemberView& m) {
    return RenderVcard(m.value, m.path, m.scope.noun, m.scope.role, m.scope.summaryParts, m_out);
}
bool Renderer::VcardRest(const MemberView& m) {
    const unsigned shown = CardPartsShown(m.object, m.scope.shares);
    return RenderVcard(m.value, m.path, m.scope.noun, m.scope.role, kVcardAll & ~shown, m_out);
}

// A registrar known only by its handle is named by it; a holder shows it.
bool Renderer::HandleAsName(const MemberView& m) {
    const std::string* handle = AsString(m.value);
    if (handle != nullptr && !CardText(m.object, "fn") && !CardText(m.object, "org")) {
        m_out.Field(m.label.empty() ? m.scope.noun : Join(m.scope.noun, m.label), OneLine(*handle));
    }
    return handle != nullptr;
}
// A handle that repeats what is shown already (the name it stood for, the
// IANA ID, as Verisign gives registrars) is left out.
bool Renderer::EntityHandle(const MemberView& m) {
    const std::string* handle = AsString(m.value);
    if (handle == nullptr) {
        return Scalar(m);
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
    return Scalar(m);
}

// MarkMonitor's "contact_URI": the web form that reaches a contact whose
// e-mail is withheld, as the vCard's contact-uri is.
bool Renderer::ContactFormSummary(const MemberView& m) {
    const std::string* form = AsString(m.value);
    if (form != nullptr) {
        m_out.Field(Join(m.scope.noun, "Contact Form"), OneLine(*form));
    }
    return form != nullptr;
}
bool Renderer::ContactFormRest(const MemberView& m) {
    if ((m.scope.shares & kSummarized) != 0 &&
        (CardPartsShown(m.object, m.scope.shares) & kVcardForm) != 0) {
        return m.value.is_string();
    }
    return ContactFormSummary(m);
}

// A registrar's "about" link (ICANN's RDAP response profile): its target is
// the registrar's web site, its value the registrar's RDAP service.
bool Renderer::AboutLinks(const MemberView& m) {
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
        m_out.Field(Join(m.scope.noun, "URL"), OneLine(*href));
        const std::string* value = StringMember(link, "value");
        if (value != nullptr && *value != *href) {
            m_out.Field(Join(m.scope.noun, "RDAP Service"), OneLine(*value));
        }
        break;
    }
    return true;
}

// "Registrar IANA ID: 292"; members beside the type and the identifier
// are listed at the end.
bool Renderer::PublicIdsRest(const MemberView& m) {
    return IdsShown(m.scope.shares) ? m.value.is_array() : PublicIds(m);
}
bool Renderer::PublicIds(const MemberView& m) {
    return EachObject(m.value, m.path, [&](const RdapJson& id, const std::string& path) {
        const std::string* type = StringMember(id, "type");
        const std::string* identifier = StringMember(id, "identifier");
        if (type == nullptr || identifier == nullptr) {
            m_out.Other(path, id);
            return;
        }
        const bool ianaId = EqualsIgnoringAsciiCase(*type, "IANA Registrar ID");
        m_out.Field(Join(m.scope.noun, ianaId ? "IANA ID" : OneLine(*type)), OneLine(*identifier));
        for (const auto& [key, member] : id.items()) {
            if (key != "type" && key != "identifier") {
                m_out.Other(MemberPath(path, key), member);
            }
        }
    });
}

// RFC 9537: "Registrant Phone: redacted (Server policy)". The paths say
// where in the JSON the value was; a reader has no use for them.
bool Renderer::Redactions(const MemberView& m) {
    if (m.scope.topLevel) {
        m_out.EndBlock();
    }
    const bool shown =
        EachObject(m.value, m.path, [&](const RdapJson& redaction, const std::string& path) {
            for (const auto& [key, member] : redaction.items()) {
                const bool text = key == "name" || key == "reason";
                const bool readable = text && (StringMember(member, "description") != nullptr ||
                                               StringMember(member, "type") != nullptr);
                if (!readable && (text || !member.is_string() ||
                                  (key != "method" && key != "prePath" && key != "postPath" &&
                                   key != "replacementPath" && key != "pathLang"))) {
                    m_out.Other(MemberPath(path, key), member);
                }
            }
            // The holder's withheld fields stand beside it among the key facts.
            if (!HolderRedactionShown(m.object, m.scope.kind, redaction)) {
                const RedactionWords words = WordsOf(redaction);
                m_out.Field(words.name, RedactedValue(words.reason));
            }
        });
    if (m.scope.topLevel) {
        m_out.EndBlock();
    }
    return shown;
}

}  // namespace rdaprender
