/*
 * Answers questions about an RDAP entity, such as its roles, its status and the best name for it,
 * and picks one registrar where a record lists several. The readers look a member up, check its
 * JSON type and treat a missing or misshapen one as no answer. ActingRegistrar builds on them: it
 * gathers the names stated in remarks, then scores the candidates by status, role and name.
 * WordsOf stands apart and reads the texts of a redaction.
 */
#include "whois/rdap/RdapEntityFacts.h"

#include <algorithm>

#include "whois/AsciiText.h"
#include "whois/rdap/RdapVcard.h"

namespace {

// Either member is enough: a remark whose type says something else still matches by its title.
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
    // Runs on the object and on each of its direct entities; entities nested inside those are not
    // searched.
    const auto collect = [&](const RdapJson& owner) {
        const RdapJson* remarks = Member(owner, "remarks");
        if (remarks == nullptr || !remarks->is_array()) {
            return;
        }
        for (const RdapJson& remark : *remarks) {
            const RdapJson* description = Member(remark, "description");
            // Only a description of exactly one string is taken as a name. The array and size
            // tests must stay ahead of the access to [0], and the string test ahead of get_ref,
            // which throws on another type.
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

}  // namespace

namespace rdaprender {

// False both for an entity without roles and for roles that are no array; items that are not
// strings are passed over.
bool HasRole(const RdapJson& entity, std::string_view wanted) {
    const RdapJson* roles = Member(entity, "roles");
    return roles != nullptr && roles->is_array() &&
           std::any_of(roles->begin(), roles->end(), [&](const RdapJson& role) {
               const std::string* text = AsString(role);
               return text != nullptr && EqualsIgnoringAsciiCase(*text, wanted);
           });
}

// Compares the whole text, ignoring ASCII case: "Active" matches "active", "inactive" does not.
bool HasStatus(const RdapJson& entity, std::string_view wanted) {
    const RdapJson* status = Member(entity, "status");
    return status != nullptr && status->is_array() &&
           std::any_of(status->begin(), status->end(), [&](const RdapJson& item) {
               const std::string* text = AsString(item);
               return text != nullptr && EqualsIgnoringAsciiCase(*text, wanted);
           });
}

bool IsMaintainer(const RdapJson& entity) {
    const std::string* handle = StringMember(entity, "handle");
    constexpr std::string_view kSuffix = "-mnt";
    // The strict comparison asks for at least one character before the suffix and keeps the
    // subtraction below from wrapping round: "ABC-MNT" is a maintainer, "-MNT" alone is not.
    return handle != nullptr && handle->size() > kSuffix.size() &&
           EqualsIgnoringAsciiCase(
               std::string_view(*handle).substr(handle->size() - kSuffix.size()), kSuffix);
}

// An entity that states no status counts as not retired, which earns it the largest share of the
// score in ActingRegistrar.
bool IsRetired(const RdapJson& entity) {
    return HasStatus(entity, "inactive") || HasStatus(entity, "removed");
}

// Keeps the server's order, wording and duplicates; empty when no status text is given.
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

// Tries the card's "fn", then its "org", then the entity's handle, and gives nullopt when none of
// them is there. ActingRegistrar matches remarks against this same name.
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

// The list holds indexes into entities and must not be empty, since front() on an empty vector is
// undefined. The result is one of those indexes.
std::size_t ActingRegistrar(const RdapJson& object, const RdapJson& entities,
                            const std::vector<std::size_t>& registrars) {
    const std::vector<std::string> named = RegistrarNamesInRemarks(object);
    const auto score = [&](const RdapJson& entity) {
        const std::optional<std::string> name = EntityName(entity);
        const bool isNamed =
            name && std::any_of(named.begin(), named.end(), [&](const std::string& text) {
                return EqualsIgnoringAsciiCase(text, *name);
            });
        // Each weight is larger than the smaller ones together (8 > 4 + 2 + 1), so a lower test
        // only decides between entities equal in the higher ones. An entity with no status and no
        // other merit scores 8 and beats a retired sponsor that is named in a remark, which scores
        // 4 + 2 = 6.
        return (IsRetired(entity) ? 0 : 8) + (HasRole(entity, "sponsor") ? 4 : 0) +
               (isNamed ? 2 : 0) + (HasStatus(entity, "active") ? 1 : 0);
    };
    std::size_t best = registrars.front();
    for (const std::size_t i : registrars) {
        // Strictly greater, so among equal scores the one listed first stays.
        if (score(entities[i]) > score(entities[best])) {
            best = i;
        }
    }
    return best;
}

RedactionWords WordsOf(const RdapJson& redaction) {
    RedactionWords words;
    for (const char* key : {"name", "reason"}) {
        const RdapJson* member = Member(redaction, key);
        const std::string* text =
            member == nullptr ? nullptr : StringMember(*member, "description");
        // The type is used only where there is no description. The test on member keeps a missing
        // one from being dereferenced; text then stays null and the field keeps its default.
        if (member != nullptr && text == nullptr) {
            text = StringMember(*member, "type");
        }
        if (text != nullptr) {
            (std::string_view(key) == "name" ? words.name : words.reason) = OneLine(*text);
        }
    }
    return words;
}

}  // namespace rdaprender
