// Entities: a domain's registrar and holder and a network's holder and
// abuse contact among the key facts, the other contacts by role, each
// rendered once, and the fields a server says it withheld.
#include <algorithm>
#include <optional>
#include <string>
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

bool HasStatus(const RdapJson& entity, std::string_view wanted) {
    const RdapJson* status = Member(entity, "status");
    return status != nullptr && status->is_array() &&
           std::any_of(status->begin(), status->end(), [&](const RdapJson& item) {
               const std::string* text = AsString(item);
               return text != nullptr && EqualsIgnoringAsciiCase(*text, wanted);
           });
}

bool IsRetired(const RdapJson& entity) {
    return HasStatus(entity, "inactive") || HasStatus(entity, "removed");
}

// "inactive, removed": an entity's status in one line.
std::string StatusWords(const RdapJson& entity) {
    std::string words;
    if (const RdapJson* status = Member(entity, "status");
        status != nullptr && status->is_array()) {
        for (const RdapJson& item : *status) {
            if (const std::string* text = AsString(item)) {
                words += (words.empty() ? "" : ", ") + OneLine(*text);
            }
        }
    }
    return words;
}

std::optional<std::string> CardText(const RdapJson& entity, std::string_view property) {
    const RdapJson* card = Member(entity, "vcardArray");
    return card == nullptr ? std::nullopt : VcardText(*card, property);
}

// What an entity is called: its name, else its organization, else its
// handle.
std::optional<std::string> EntityName(const RdapJson& entity) {
    std::optional<std::string> name = CardText(entity, "fn");
    if (!name) {
        name = CardText(entity, "org");
    }
    if (!name) {
        if (const std::string* handle = StringMember(entity, "handle")) {
            name = OneLine(*handle);
        }
    }
    return name;
}

bool IsRemarkOf(const RdapJson& remark, std::string_view kind) {
    const std::string* type = StringMember(remark, "type");
    const std::string* title = StringMember(remark, "title");
    return (type != nullptr && EqualsIgnoringAsciiCase(*type, kind)) ||
           (title != nullptr && EqualsIgnoringAsciiCase(*title, kind));
}

// The registrar names a registry states in remarks ("registrar name:
// EXCEPTIONNEL", as nic.fr writes on the object and its contacts).
std::vector<std::string> RegistrarNamesInRemarks(const RdapJson& object) {
    std::vector<std::string> names;
    const auto collect = [&](const RdapJson& owner) {
        const RdapJson* remarks = Member(owner, "remarks");
        if (remarks == nullptr || !remarks->is_array()) {
            return;
        }
        for (const RdapJson& remark : *remarks) {
            const RdapJson* description = Member(remark, "description");
            if (IsRemarkOf(remark, "registrar name") && description != nullptr &&
                description->is_array() && description->size() == 1 &&
                (*description)[0].is_string()) {
                names.push_back(OneLine((*description)[0].get_ref<const std::string&>()));
            }
        }
    };
    collect(object);
    if (const RdapJson* entities = Member(object, "entities");
        entities != nullptr && entities->is_array()) {
        for (const RdapJson& entity : *entities) {
            collect(entity);
        }
    }
    return names;
}

// Of several registrars, the one acting for the object: one not inactive or
// removed first; then one with the sponsor role; then one the registry
// names in its remarks; then one whose status says active; else the first.
std::size_t ActingRegistrar(const RdapJson& object, const RdapJson& entities,
                            const std::vector<std::size_t>& registrars) {
    const std::vector<std::string> named = RegistrarNamesInRemarks(object);
    const auto score = [&](const RdapJson& entity) {
        const std::optional<std::string> name = EntityName(entity);
        const bool isNamed =
            name && std::any_of(named.begin(), named.end(), [&](const std::string& text) {
                return EqualsIgnoringAsciiCase(text, *name);
            });
        return (IsRetired(entity) ? 0 : 8) + (HasRole(entity, "sponsor") ? 4 : 0) +
               (isNamed ? 2 : 0) + (HasStatus(entity, "active") ? 1 : 0);
    };
    std::size_t best = registrars.front();
    for (const std::size_t i : registrars) {
        if (score(entities[i]) > score(entities[best])) {
            best = i;
        }
    }
    return best;
}

// An RFC 9537 redaction as the name of the field and the reason.
struct RedactionWords {
    std::string name = "Redacted field";
    std::string reason;
};
RedactionWords WordsOf(const RdapJson& redaction) {
    RedactionWords words;
    for (const char* key : {"name", "reason"}) {
        const RdapJson* member = Member(redaction, key);
        const std::string* text =
            member == nullptr ? nullptr : StringMember(*member, "description");
        if (member != nullptr && text == nullptr) {
            text = StringMember(*member, "type");
        }
        if (text != nullptr) {
            (std::string_view(key) == "name" ? words.name : words.reason) = OneLine(*text);
        }
    }
    return words;
}

}  // namespace

namespace rdaprender {

Scope EntityScope(const RdapJson& entity, const std::string& outerNoun, const std::string& path,
                  bool otherRegistrar) {
    std::string roles;
    if (const RdapJson* list = Member(entity, "roles"); list != nullptr && list->is_array()) {
        for (const RdapJson& role : *list) {
            if (const std::string* text = AsString(role)) {
                const bool registrar = EqualsIgnoringAsciiCase(*text, "registrar");
                roles += (roles.empty() ? "" : "/") +
                         (registrar && otherRegistrar ? "Other Registrar" : RoleLabel(*text));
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

// The entities of an object are rendered in shares: a network's holder and
// abuse contact, a domain's registrar and holder among the key facts, the
// rest as contacts by role. Each is rendered once.
bool Renderer::HolderAndAbuse(const MemberView& m) {
    if (!m.value.is_array()) {
        return false;
    }
    if (!m.scope.network && !m.scope.autnum) {
        return true;
    }
    Holder(m);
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
        const Scope scope{"Abuse Contact", "Abuse Contact", path, false, true};
        Summarize(*abuse, scope, kVcardNames | kVcardReach, kEntitySummary);
        AbuseRemarks(*abuse, scope);
    }
    return true;
}

// An abuse contact's remarks beside its address ("Unvalidated POC"): those
// of one line in full, longer ones by their title, in full with the rest
// of the contact.
void Renderer::AbuseRemarks(const RdapJson& abuse, const Scope& scope) {
    const RdapJson* remarks = Member(abuse, "remarks");
    if (remarks == nullptr || !remarks->is_array()) {
        return;
    }
    for (const RdapJson& remark : *remarks) {
        const std::string* title = StringMember(remark, "title");
        const RdapJson* description = Member(remark, "description");
        const bool oneLine =
            description != nullptr && description->is_array() && description->size() == 1 &&
            (*description)[0].is_string() &&
            (*description)[0].get_ref<const std::string&>().find('\n') == std::string::npos;
        if (title == nullptr || !remark.is_object()) {
            continue;
        }
        std::string line = Join(scope.plainNoun, "Remark") + ": " + OneLine(*title);
        const bool whole = oneLine && remark.size() == 2;  // nothing but the two
        if (whole) {
            line += " - " + OneLine((*description)[0].get_ref<const std::string&>());
            m_shownRemarks.insert(&remark);
        }
        m_out.Line(std::move(line));
    }
}

// A domain's registrar and its holder come after its dates.
bool Renderer::RegistrarAndHolder(const MemberView& m) {
    if (!m.value.is_array()) {
        return false;
    }
    if (m.scope.entity || m.scope.network || m.scope.autnum) {
        return true;
    }
    Registrars(m);
    if (m.scope.noun == "Domain") {
        Holder(m);
    }
    return true;
}

// The registrar acting for the object is "Registrar:" with its IANA ID, web
// site, RDAP service and abuse contact; any other registrar follows on a
// line with its status, its details with the contacts.
void Renderer::Registrars(const MemberView& m) {
    std::vector<std::size_t> registrars;
    for (std::size_t i = 0; i < m.value.size(); ++i) {
        if (m.value[i].is_object() && HasRole(m.value[i], "registrar")) {
            registrars.push_back(i);
        }
    }
    if (registrars.empty()) {
        return;
    }
    const std::size_t acting = ActingRegistrar(m.object, m.value, registrars);
    const RdapJson& entity = m.value[acting];
    const Scope scope{"Registrar", "Registrar", MemberPath(m.path, acting), false, true};
    Summarize(entity, scope, kVcardNames, kRegistrarSummary);
    if (IsRetired(entity)) {
        m_out.Field("Registrar Status", StatusWords(entity));
    }
    for (const std::size_t i : registrars) {
        if (i == acting) {
            continue;
        }
        m_otherRegistrars.insert(&m.value[i]);
        const std::string status = StatusWords(m.value[i]);
        m_out.Field("Other Registrar", EntityName(m.value[i]).value_or("(no name)") +
                                           (status.empty() ? "" : " (" + status + ")"));
    }
}

// Who holds the object: its registrant's organization, or name where it
// has none, where it is, its kind (for a network) and the web form that
// reaches it; a holder known only by a handle by that handle. Fields the
// server says it withheld are named as withheld.
void Renderer::Holder(const MemberView& m) {
    for (std::size_t i = 0; i < m.value.size(); ++i) {
        const RdapJson& entity = m.value[i];
        if (!entity.is_object() || !HasRole(entity, "registrant")) {
            continue;
        }
        unsigned parts = kVcardWhere | kVcardForm;
        parts |= CardText(entity, "org") ? kVcardOrg : kVcardName;
        if (m.scope.network || m.scope.autnum) {
            parts |= kVcardKind;
        }
        const Scope scope{"Registrant", "Registrant", MemberPath(m.path, i), false, true};
        Summarize(entity, scope, parts, kHolderSummary);
        break;
    }
    HolderRedactions(m.object);
}
void Renderer::HolderRedactions(const RdapJson& object) {
    const RdapJson* redacted = Member(object, "redacted");
    if (redacted == nullptr || !redacted->is_array()) {
        return;
    }
    for (const RdapJson& redaction : *redacted) {
        const RedactionWords words = WordsOf(redaction);
        for (const char* field : {"Registrant Organization", "Registrant Name",
                                  "Registrant State/Province", "Registrant Country"}) {
            if (redaction.is_object() && EqualsIgnoringAsciiCase(words.name, field)) {
                m_out.Field(words.name,
                            "redacted" +
                                (words.reason.empty() ? std::string() : " (" + words.reason + ")"));
                m_shownRedactions.insert(&redaction);
            }
        }
    }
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
    // A contact with nothing left to show leaves no empty block.
    const bool blocks = !m.scope.entity;
    for (const auto& [rank, i] : order) {
        if (blocks) {
            m_out.EndBlock();
        }
        const RdapJson& entity = m.value[i];
        ShowEntity(entity, EntityScope(entity, m.scope.entity ? m.scope.noun : "",
                                       MemberPath(m.path, i), m_otherRegistrars.contains(&entity)));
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
void Renderer::Summarize(const RdapJson& entity, const Scope& scope, unsigned vcardParts,
                         std::span<const MemberHandler> table) {
    const bool ids = std::any_of(table.begin(), table.end(), [](const MemberHandler& entry) {
        return entry.member == "publicIds";
    });
    m_summarized[&entity] = vcardParts | (ids ? kIdsShown : 0u);
    m_summaryParts = vcardParts;
    Walk(entity, scope, {table}, false);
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

// A registrar known only by its handle is named by it; a holder shows it.
bool Renderer::HandleAsName(const MemberView& m) {
    const std::string* handle = AsString(m.value);
    if (handle != nullptr && !CardText(m.object, "fn") && !CardText(m.object, "org")) {
        m_out.Field(m.label.empty() ? m.scope.noun : Join(m.scope.noun, m.label), OneLine(*handle));
        m_handleShown.insert(&m.object);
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
    if (m_handleShown.contains(&m.object)) {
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
    const auto summarized = m_summarized.find(&m.object);
    if (summarized != m_summarized.end() && (summarized->second & kVcardForm) != 0) {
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
    const auto summarized = m_summarized.find(&m.object);
    return (summarized != m_summarized.end() && (summarized->second & kIdsShown) != 0)
               ? m.value.is_array()
               : PublicIds(m);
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
            if (!m_shownRedactions.contains(&redaction)) {
                const RedactionWords words = WordsOf(redaction);
                m_out.Field(words.name, RedactedValue(words.reason));
            }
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
const std::array<MemberHandler, 4> Renderer::kEntitySummary{{
    {"vcardArray", &R::VcardSummary},
    {"publicIds", &R::PublicIds},
    {"links", &R::AboutLinks},
    {"entities", &R::NestedAbuseEntities},
}};
// The registrar acting for a domain, among its key facts.
const std::array<MemberHandler, 5> Renderer::kRegistrarSummary{{
    {"vcardArray", &R::VcardSummary},
    {"handle", &R::HandleAsName},
    {"publicIds", &R::PublicIds},
    {"links", &R::AboutLinks},
    {"entities", &R::NestedAbuseEntities},
}};
// The holder, among the key facts of a domain or network.
const std::array<MemberHandler, 3> Renderer::kHolderSummary{{
    {"vcardArray", &R::VcardSummary},
    {"contact_URI", &R::ContactFormSummary},
    {"handle", &R::HandleAsName, "Handle"},
}};
const std::array<MemberHandler, 2> Renderer::kEntityShownBefore{{
    {"vcardArray", &R::ShownBefore},
    {"publicIds", &R::PublicIdsRest},
}};
const std::array<MemberHandler, 17> Renderer::kEntityDetails{{
    {"errorCode", &R::TopLevelScalar, "Error Code"},
    {"title", &R::TopLevelScalar, "Title"},
    {"description", &R::Description},
    {"vcardArray", &R::VcardRest},
    {"contact_URI", &R::ContactFormRest},
    {"handle", &R::EntityHandle, "Handle"},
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
