#include "whois/rdap/RdapScope.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "whois/AsciiText.h"
#include "whois/rdap/RdapEntityFacts.h"
#include "whois/rdap/RdapLabels.h"

namespace rdaprender {

Scope ObjectScope(RdapKind kind, const std::string& path) {
    const std::string noun(KindRowOf(kind).noun);
    Scope scope{noun, noun, path};
    scope.kind = kind;
    return scope;
}
Scope ObjectScope(const std::string& noun, const std::string& path) {
    return Scope{noun, noun, path};
}
Scope KeyEntityScope(const std::string& noun, const std::string& path, CardRole role) {
    Scope scope{noun, noun, path};
    scope.kind = RdapKind::Entity;
    scope.contactsNoun = noun;
    scope.role = role;
    return scope;
}

Scope ScopeOf(const RdapJson& object, const std::string& path) {
    const KindRow& row = KindRowOf(object);
    if (row.kind == RdapKind::Entity) {
        return EntityScope(object, Scope{}, path);
    }
    Scope scope = ObjectScope(row.kind, path);
    if (row.kind == RdapKind::Other) {
        scope.noun = scope.plainNoun = ClassNoun(object);
    }
    return scope;
}

Scope EntityScope(const RdapJson& entity, const Scope& outer, const std::string& path,
                  unsigned shares) {
    const bool otherRegistrar = (shares & kOtherRegistrar) != 0;
    const std::string& outerNoun = outer.contactsNoun;
    // The label goes before every line of the entity: a role said twice is
    // said once, and a hostile list of distinct ones is cut short.
    constexpr std::size_t kMaxRolesBytes = 120;
    std::vector<std::string> words;
    std::string roles;
    // Which of the roles the words are: the registrar acting for the object
    // and a maintainer are named by their noun when that is their only role.
    enum class Word { Registrar, Maintainer, Other };
    std::vector<Word> kinds;
    bool cutShort = false;
    if (const RdapJson* list = Member(entity, "roles"); list != nullptr && list->is_array()) {
        for (const RdapJson& role : *list) {
            const std::string* text = AsString(role);
            if (text == nullptr) {
                continue;
            }
            const bool registrar = EqualsIgnoringAsciiCase(*text, "registrar");
            // An RIR's maintainers carry the registrant role: they keep the
            // record, they do not hold the resource.
            const bool maintainer =
                EqualsIgnoringAsciiCase(*text, "registrant") && IsMaintainer(entity);
            std::string word = registrar && otherRegistrar ? std::string(rdaplabel::kOtherRegistrar)
                               : maintainer                ? std::string(rdaplabel::kMaintainer)
                                                           : RoleLabel(*text);
            if (std::find(words.begin(), words.end(), word) != words.end()) {
                continue;
            }
            if (roles.size() + word.size() > kMaxRolesBytes) {
                if (roles.empty()) {
                    std::size_t cut = kMaxRolesBytes;
                    while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0u) == 0x80u) {
                        --cut;  // not inside a character
                    }
                    roles = word.substr(0, cut);
                }
                roles += "/...";
                cutShort = true;
                break;
            }
            roles += (roles.empty() ? "" : "/") + word;
            words.push_back(std::move(word));
            kinds.push_back(registrar && !otherRegistrar ? Word::Registrar
                            : maintainer || EqualsIgnoringAsciiCase(*text, "maintainer")
                                ? Word::Maintainer
                                : Word::Other);
        }
    }
    Scope scope;
    scope.noun = Join(outerNoun, roles.empty() ? std::string(rdaplabel::kContact) : roles);
    scope.plainNoun = scope.noun;
    scope.path = path;
    scope.kind = RdapKind::Entity;
    scope.contactsNoun = roles.empty() && outerNoun.empty() ? "" : scope.noun;
    // The registrar alone, in the reply or in the registrar itself, is
    // named by its noun; so is a maintainer alone.
    const bool alone = kinds.size() == 1 && !cutShort;
    if (alone && kinds.front() == Word::Registrar &&
        (outerNoun.empty() || outer.role == CardRole::Registrar)) {
        scope.role = CardRole::Registrar;
    } else if (alone && kinds.front() == Word::Maintainer) {
        scope.role = CardRole::Maintainer;
    }
    scope.shares = shares;
    return scope;
}

}  // namespace rdaprender
