// The entities among an object's key facts: a network's holder and abuse
// contact, a domain's registrar and holder.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "whois/AsciiText.h"
#include "whois/rdap/RdapEntityFacts.h"
#include "whois/rdap/RdapLabels.h"
#include "whois/rdap/RdapRenderer.h"

namespace rdaprender {

// The entities of an object are rendered in shares: a network's holder and
// abuse contact, a domain's registrar and holder among the key facts (as
// its kind's row places them), the rest as contacts by role. Each is
// rendered once.
bool Renderer::ResourceHolder(const MemberView& m) {
    if (!m.value.is_array()) {
        return false;
    }
    Holder(m, kVcardKind);
    return true;
}
bool Renderer::DomainHolder(const MemberView& m) {
    if (!m.value.is_array()) {
        return false;
    }
    Holder(m, 0);
    return true;
}

bool Renderer::AbuseContact(const MemberView& m) {
    if (!m.value.is_array()) {
        return false;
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
        const Scope scope = KeyEntityScope("Abuse Contact", path);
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

bool Renderer::Registrar(const MemberView& m) {
    if (!m.value.is_array()) {
        return false;
    }
    Registrars(m);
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
    // A name server listed in a domain names its registrar after itself.
    const std::string noun = Join(m.scope.contactsNoun, "Registrar");
    const Scope scope =
        KeyEntityScope(noun, MemberPath(m.path, acting),
                       m.scope.contactsNoun.empty() ? CardRole::Registrar : CardRole::Contact);
    Summarize(entity, scope, kVcardNames, kRegistrarSummary);
    TopLevelAbuse(m, entity, noun);
    if (IsRetired(entity)) {
        m_out.Field(Join(noun, "Status"), StatusWords(entity));
    }
    for (const std::size_t i : registrars) {
        if (i == acting) {
            continue;
        }
        m_otherRegistrars.insert(&m.value[i]);
        const std::string status = StatusWords(m.value[i]);
        m_out.Field(Join(m.scope.contactsNoun, "Other Registrar"),
                    EntityName(m.value[i]).value_or("(no name)") +
                        (status.empty() ? "" : " (" + status + ")"));
    }
}

// Some registrars put their abuse contact beside themselves instead of
// inside (namecheap): it is still the registrar's. One inside wins.
void Renderer::TopLevelAbuse(const MemberView& m, const RdapJson& registrar,
                             const std::string& registrarNoun) {
    if (const RdapJson* nested = Member(registrar, "entities");
        nested != nullptr && nested->is_array() &&
        std::any_of(nested->begin(), nested->end(),
                    [](const RdapJson& e) { return e.is_object() && HasRole(e, "abuse"); })) {
        return;
    }
    for (std::size_t i = 0; i < m.value.size(); ++i) {
        const RdapJson& entity = m.value[i];
        if (entity.is_object() && HasRole(entity, "abuse") && !HasRole(entity, "registrar") &&
            !m_summarized.contains(&entity)) {
            Summarize(entity,
                      KeyEntityScope(Join(registrarNoun, "Abuse Contact"), MemberPath(m.path, i)),
                      kVcardNames | kVcardReach, kAbuseSummary);
            return;
        }
    }
}

// Who holds the object: its registrant's organization, or name where it
// has none, where it is, its kind where kindPart asks for it (a network's
// holder: an organization or a person) and the web form that reaches it; a holder known only by a
// handle by that handle. Fields the server says it withheld are named as withheld.
void Renderer::Holder(const MemberView& m, unsigned kindPart) {
    // The organization among several registrants (RIPE lists its
    // maintainers with that role too); never a maintainer.
    std::optional<std::size_t> holder;
    for (std::size_t i = 0; i < m.value.size(); ++i) {
        const RdapJson& entity = m.value[i];
        if (!entity.is_object() || !HasRole(entity, "registrant") || IsMaintainer(entity)) {
            continue;
        }
        if (!holder) {
            holder = i;
        }
        const std::optional<std::string> kind = CardText(entity, "kind");
        if (kind && EqualsIgnoringAsciiCase(*kind, "org")) {
            holder = i;
            break;
        }
    }
    for (std::size_t i = holder.value_or(m.value.size()); i < m.value.size(); ++i) {
        const RdapJson& entity = m.value[i];
        unsigned parts = kVcardWhere | kVcardForm;
        parts |= CardText(entity, "org") ? kVcardOrg : kVcardName;
        parts |= kindPart;
        const Scope scope = KeyEntityScope("Registrant", MemberPath(m.path, i));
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

}  // namespace rdaprender
