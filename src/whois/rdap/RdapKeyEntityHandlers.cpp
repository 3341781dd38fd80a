// The entities among an object's key facts: a network's holder and abuse
// contact, a domain's registrar and holder.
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

namespace rdaprender {

namespace {

void Registrars(Walker& w, const MemberView& m);
// share: kHolder for a domain's, kResourceHolder for a network's or AS
// number's, whose kind is among the key facts too.
void Holder(Walker& w, const MemberView& m, KeyShare share);
void HolderRedactions(Walker& w, const RdapJson& object);
void AbuseRemarks(Walker& w, const RdapJson& abuse, const Scope& scope);

}  // namespace

// The entities of an object are rendered in shares: a network's holder and
// abuse contact, a domain's registrar and holder among the key facts (as
// its kind's row places them), the rest as contacts by role. Each is
// rendered once.
bool ResourceHolder(Walker& w, const MemberView& m) {
    if (!m.value.is_array()) {
        return false;
    }
    Holder(w, m, kResourceHolder);
    return true;
}
bool DomainHolder(Walker& w, const MemberView& m) {
    if (!m.value.is_array()) {
        return false;
    }
    Holder(w, m, kHolder);
    return true;
}

bool AbuseContact(Walker& w, const MemberView& m) {
    if (!m.value.is_array()) {
        return false;
    }
    const KeyEntities& key = ObjectShares(m).key;
    const RdapJson* abuse = key.abuse;
    const std::string& path = key.abusePath;
    if (abuse != nullptr) {
        const Scope scope = KeyEntityScope(std::string(rdaplabel::kAbuseContact), path);
        Summarize(w, *abuse, scope, kAbuseContact);
        AbuseRemarks(w, *abuse, scope);
    }
    return true;
}

namespace {
// An abuse contact's remarks beside its address ("Unvalidated POC"): those
// of one line in full, longer ones by their title, in full with the rest
// of the contact.
void AbuseRemarks(Walker& w, const RdapJson& abuse, const Scope& scope) {
    const RdapJson* remarks = Member(abuse, "remarks");
    if (remarks == nullptr || !remarks->is_array()) {
        return;
    }
    for (const RdapJson& remark : *remarks) {
        const std::string* title = StringMember(remark, "title");
        if (title == nullptr || !remark.is_object()) {
            continue;
        }
        std::string line = Join(scope.plainNoun, rdaplabel::kRemark) + ": " + OneLine(*title);
        if (RemarkShownWhole(remark)) {
            line +=
                " - " + OneLine((*Member(remark, "description"))[0].get_ref<const std::string&>());
        }
        w.Out().Line(std::move(line));
    }
}
}  // namespace

bool Registrar(Walker& w, const MemberView& m) {
    if (!m.value.is_array()) {
        return false;
    }
    Registrars(w, m);
    return true;
}

namespace {
// The registrar acting for the object is "Registrar:" with its IANA ID, web
// site, RDAP service and abuse contact; any other registrar follows on a
// line with its status, its details with the contacts.
void Registrars(Walker& w, const MemberView& m) {
    const KeyEntities& key = ObjectShares(m).key;
    if (!key.registrar) {
        return;
    }
    const RdapJson& entity = m.value[*key.registrar];
    // A name server listed in a domain names its registrar after itself.
    const std::string noun = Join(m.scope.contactsNoun, rdaplabel::kRegistrar);
    const Scope scope =
        KeyEntityScope(noun, MemberPath(m.path, *key.registrar),
                       m.scope.contactsNoun.empty() ? CardRole::Registrar : CardRole::Contact);
    Summarize(w, entity, scope, kActingRegistrar);
    if (key.registrarAbuse) {
        Summarize(w, m.value[*key.registrarAbuse],
                  KeyEntityScope(Join(noun, rdaplabel::kAbuseContact),
                                 MemberPath(m.path, *key.registrarAbuse)),
                  kRegistrarAbuse);
    }
    if (IsRetired(entity)) {
        w.Out().Field(Join(noun, rdaplabel::kStatus), StatusWords(entity));
    }
    for (const std::size_t i : key.otherRegistrars) {
        const std::string status = StatusWords(m.value[i]);
        w.Out().Field(Join(m.scope.contactsNoun, rdaplabel::kOtherRegistrar),
                      EntityName(m.value[i]).value_or("(no name)") +
                          (status.empty() ? "" : " (" + status + ")"));
    }
}
}  // namespace

namespace {
// Who holds the object: its registrant's organization, or name where it
// has none, where it is, for a network or AS number its kind (an
// organization or a person), and the web form that reaches it; a holder
// known only by a handle by that handle (CardPartsShown). Fields the
// server says it withheld are named as withheld.
void Holder(Walker& w, const MemberView& m, KeyShare share) {
    const KeyEntities& key = ObjectShares(m).key;
    if (key.holder) {
        const Scope scope =
            KeyEntityScope(std::string(rdaplabel::kRegistrant), MemberPath(m.path, *key.holder));
        Summarize(w, m.value[*key.holder], scope, share);
    }
    HolderRedactions(w, m.object);
}
}  // namespace

namespace {
void HolderRedactions(Walker& w, const RdapJson& object) {
    const RdapJson* redacted = Member(object, "redacted");
    if (redacted == nullptr || !redacted->is_array()) {
        return;
    }
    for (const RdapJson& redaction : *redacted) {
        if (IsHolderRedaction(redaction)) {
            const RedactionWords words = WordsOf(redaction);
            w.Out().Field(
                words.name,
                "redacted" + (words.reason.empty() ? std::string() : " (" + words.reason + ")"));
        }
    }
}
}  // namespace

}  // namespace rdaprender
