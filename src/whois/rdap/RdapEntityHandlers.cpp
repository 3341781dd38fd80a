// Entities: a domain's registrar and a network's abuse contact among the
// key facts, the other contacts by role, each rendered once, and the
// fields a server says it withheld.
#include <algorithm>
#include <utility>
#include <vector>

#include "whois/AsciiText.h"
#include "whois/rdap/RdapLabels.h"
#include "whois/rdap/RdapRenderer.h"

namespace {

bool HasRole(const RdapJson& entity, std::string_view wanted) {
    const RdapJson* roles = Member(entity, "roles");
    return roles != nullptr && roles->is_array() &&
           std::any_of(roles->begin(), roles->end(), [&](const RdapJson& role) {
               const std::string* text = AsString(role);
               return text != nullptr && EqualsIgnoringAsciiCase(*text, wanted);
           });
}

// Where an entity goes among the contacts: by its first-ranked role.
std::size_t ContactRank(const RdapJson& entity) {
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

Scope EntityScope(const RdapJson& entity, const std::string& outerNoun, const std::string& path) {
    std::string roles;
    if (const RdapJson* list = Member(entity, "roles"); list != nullptr && list->is_array()) {
        for (const RdapJson& role : *list) {
            if (const std::string* text = AsString(role)) {
                roles += (roles.empty() ? "" : "/") + RoleLabel(*text);
            }
        }
    }
    Scope scope;
    scope.noun = Join(outerNoun, roles.empty() ? "Contact" : roles);
    scope.plainNoun = scope.noun;
    scope.path = path;
    scope.entity = true;
    return scope;
}

bool Renderer::Roles(const MemberView& m) {
    return m.scope.entity && m.value.is_array();
}
// Shown by an earlier walk over the same object.
bool Renderer::ShownBefore(const MemberView& m) {
    return m.value.is_array();
}

// The entities of an object are rendered in shares: the network's abuse
// contact and the domain's registrar among the key facts, the rest as
// contacts by role. Each is rendered once.
bool Renderer::AbuseContact(const MemberView& m) {
    if (!m.value.is_array()) {
        return false;
    }
    if (!m.scope.network) {
        return true;
    }
    // The network's own abuse contact, else the one of its registrant
    // or other contacts, as ARIN nests it.
    const RdapJson* abuse = nullptr;
    std::string path;
    for (std::size_t i = 0; i < m.value.size() && abuse == nullptr; ++i) {
        if (m.value[i].is_object() && HasRole(m.value[i], "abuse")) {
            abuse = &m.value[i];
            path = MemberPath(m.path, i);
        }
    }
    for (std::size_t i = 0; i < m.value.size() && abuse == nullptr; ++i) {
        const RdapJson* nested = Member(m.value[i], "entities");
        for (std::size_t k = 0;
             nested != nullptr && nested->is_array() && k < nested->size() && abuse == nullptr;
             ++k) {
            if ((*nested)[k].is_object() && HasRole((*nested)[k], "abuse")) {
                abuse = &(*nested)[k];
                path = MemberPath(MemberPath(MemberPath(m.path, i), "entities"), k);
            }
        }
    }
    if (abuse != nullptr) {
        Summarize(*abuse, Scope{"Abuse Contact", "Abuse Contact", path, false, true},
                  kVcardNames | kVcardReach);
    }
    return true;
}
// A registrar's name, IANA ID and abuse contact are key facts; the rest
// of it comes with the contacts.
bool Renderer::RegistrarEntities(const MemberView& m) {
    if (!m.value.is_array()) {
        return false;
    }
    for (std::size_t i = 0; i < m.value.size() && !m.scope.entity; ++i) {
        const RdapJson& entity = m.value[i];
        if (entity.is_object() && HasRole(entity, "registrar")) {
            Summarize(entity, EntityScope(entity, "", MemberPath(m.path, i)), kVcardNames);
        }
    }
    return true;
}
// A registrar's abuse contact is one of its key facts; any other
// entity's comes with its contacts.
bool Renderer::NestedAbuseEntities(const MemberView& m) {
    return m.value.is_array() &&
           (!HasRole(m.object, "registrar") ||
            ShowEntities(
                m, [](const RdapJson& e) { return HasRole(e, "abuse"); }, false));
}
bool Renderer::Contacts(const MemberView& m) {
    if (!m.value.is_array()) {
        return false;
    }
    std::vector<std::pair<std::size_t, std::size_t>> order;  // rank, index
    for (std::size_t i = 0; i < m.value.size(); ++i) {
        if (!m.value[i].is_object()) {
            m_out.Other(MemberPath(m.path, i), m.value[i]);
        } else if (!m_shown.contains(&m.value[i])) {
            order.emplace_back(ContactRank(m.value[i]), i);
        }
    }
    std::stable_sort(order.begin(), order.end());
    const bool blocks = !m.scope.entity;
    for (const auto& [rank, i] : order) {
        if (blocks) {
            m_out.BeginBlock();
        }
        ShowEntity(m.value[i], EntityScope(m.value[i], m.scope.entity ? m.scope.noun : "",
                                           MemberPath(m.path, i)));
        if (blocks) {
            m_out.EndBlock();
        }
    }
    return true;
}
template <typename Wanted>
bool Renderer::ShowEntities(const MemberView& m, Wanted wanted, bool blocks) {
    for (std::size_t i = 0; i < m.value.size(); ++i) {
        const RdapJson& entity = m.value[i];
        if (!entity.is_object() || m_shown.contains(&entity) || !wanted(entity)) {
            continue;
        }
        if (blocks) {
            m_out.BeginBlock();
        }
        ShowEntity(entity,
                   EntityScope(entity, m.scope.entity ? m.scope.noun : "", MemberPath(m.path, i)));
    }
    return true;
}
// An entity's key facts, among the object's; the rest of it comes with
// the contacts.
void Renderer::Summarize(const RdapJson& entity, const Scope& scope, unsigned vcardParts) {
    m_summarized[&entity] = vcardParts;
    m_summaryParts = vcardParts;
    Walk(entity, scope, {kEntitySummary}, false);
}
void Renderer::ShowEntity(const RdapJson& entity, const Scope& scope) {
    m_shown.insert(&entity);
    if (m_summarized.contains(&entity)) {
        Walk(entity, scope, {kEntityShownBefore, kEntityDetails});
    } else {
        m_summaryParts = kVcardNames;
        Walk(entity, scope, {kEntitySummary, kEntityDetails});
    }
}

bool Renderer::VcardSummary(const MemberView& m) {
    return RenderVcard(m.value, m.path, m.scope.noun, m_summaryParts, m_out);
}
bool Renderer::VcardRest(const MemberView& m) {
    const auto summarized = m_summarized.find(&m.object);
    const unsigned shown = summarized == m_summarized.end() ? kVcardNames : summarized->second;
    return RenderVcard(m.value, m.path, m.scope.noun, kVcardAll & ~shown, m_out);
}

// "Registrar IANA ID: 292"; members beside the type and the identifier
// are listed at the end.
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
            std::string name = "Redacted field";
            std::string reason;
            for (const auto& [key, member] : redaction.items()) {
                const bool text = key == "name" || key == "reason";
                const std::string* words = text ? StringMember(member, "description") : nullptr;
                if (text && words == nullptr) {
                    words = StringMember(member, "type");
                }
                if (words != nullptr) {
                    (key == "name" ? name : reason) = OneLine(*words);
                } else if (text || !member.is_string() ||
                           (key != "method" && key != "prePath" && key != "postPath" &&
                            key != "replacementPath" && key != "pathLang")) {
                    m_out.Other(MemberPath(path, key), member);
                }
            }
            m_out.Field(name, RedactedValue(reason));
        });
    if (m.scope.topLevel) {
        m_out.EndBlock();
    }
    return shown;
}

using R = Renderer;

// Entities: the name, the IANA ID and the abuse contact first (a
// registrar's key facts), then the rest of the card, the handle and the
// dates.
const std::array<MemberHandler, 3> Renderer::kEntitySummary{{
    {"vcardArray", &R::VcardSummary},
    {"publicIds", &R::PublicIds},
    {"entities", &R::NestedAbuseEntities},
}};
const std::array<MemberHandler, 2> Renderer::kEntityShownBefore{{
    {"vcardArray", &R::ShownBefore},
    {"publicIds", &R::ShownBefore},
}};
const std::array<MemberHandler, 16> Renderer::kEntityDetails{{
    {"errorCode", &R::TopLevelScalar, "Error Code"},
    {"title", &R::TopLevelScalar, "Title"},
    {"description", &R::Description},
    {"vcardArray", &R::VcardRest},
    {"handle", &R::Scalar, "Handle"},
    {"roles", &R::Roles},
    {"status", &R::Status},
    {"events", &R::Events},
    {"asEventActor", &R::Events, "(as actor)"},
    {"port43", &R::PlainScalar, "Whois Server"},
    {"entities", &R::Contacts},
    {"remarks", &R::Remarks},
    {"notices", &R::Notices},
    {"links", &R::Links},
    {"objectClassName", &R::Silent},
    {"lang", &R::Silent},
}};

}  // namespace rdaprender
