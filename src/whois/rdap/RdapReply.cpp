// The walk over an object's members in a table's order, the handlers any
// object shares, and the order of the lines of every object but entities.
#include "whois/rdap/RdapReply.h"

#include <algorithm>
#include <utility>

#include "whois/AsciiText.h"
#include "whois/rdap/RdapEppStatus.h"
#include "whois/rdap/RdapLabels.h"
#include "whois/rdap/RdapLinks.h"
#include "whois/rdap/RdapRenderer.h"

namespace rdaprender {

Scope ObjectScope(const std::string& noun, const std::string& path) {
    Scope scope{noun, noun, path};
    scope.network = noun == "Network";
    scope.autnum = noun == "Autnum";
    return scope;
}

RdapReply Renderer::Render(const RdapJson& root) {
    const std::string noun = ClassNoun(root);
    const bool entity = noun == "Entity";
    Scope scope = entity ? EntityScope(root, "", "") : ObjectScope(noun, "");
    m_eppStatus = noun == "Domain" || noun == "Name Server" ||
                  Member(root, "domainSearchResults") != nullptr ||
                  Member(root, "nameserverSearchResults") != nullptr;
    scope.plainNoun.clear();
    scope.topLevel = true;
    Walk(root, scope, entity ? Tables{kEntitySummary, kEntityDetails} : Tables{kObjectMembers});
    RdapReply reply;
    reply.lines = std::move(m_out).Finish();
    reply.registrarUrl = RegistrarRecordUrl(root);
    return reply;
}

// Renders the members the tables know, in the tables' order, then lists
// the rest in the reply's order (unless another walk over the same
// object lists them).
void Renderer::Walk(const RdapJson& object, const Scope& scope, Tables tables, bool listRest) {
    std::vector<std::string_view> misshapen;
    for (const std::span<const MemberHandler> table : tables) {
        for (const MemberHandler& entry : table) {
            const RdapJson* value = Member(object, entry.member);
            if (value == nullptr) {
                continue;
            }
            const std::string path = MemberPath(scope.path, entry.member);
            if (!(this->*entry.handler)(MemberView{object, *value, path, scope, entry.label})) {
                misshapen.push_back(entry.member);
            }
        }
    }
    if (!listRest) {
        return;
    }
    const auto known = [&](const std::string& key) {
        return std::any_of(tables.begin(), tables.end(), [&](std::span<const MemberHandler> t) {
            return std::any_of(t.begin(), t.end(),
                               [&](const MemberHandler& entry) { return entry.member == key; });
        });
    };
    for (const auto& [key, value] : object.items()) {
        if (!known(key) || std::find(misshapen.begin(), misshapen.end(), key) != misshapen.end()) {
            m_out.Other(MemberPath(scope.path, key), value);
        }
    }
}

// Members shown by their presence elsewhere, or not at all: the class is
// in the noun, conformance and language tell a reader nothing.
bool Renderer::Silent(const MemberView& m) {
    return m.value.is_string();
}
bool Renderer::Conformance(const MemberView& m) {
    return m.value.is_array() && std::all_of(m.value.begin(), m.value.end(),
                                             [](const RdapJson& v) { return v.is_string(); });
}

bool Renderer::Scalar(const MemberView& m) {
    const std::optional<std::string> text = ScalarText(m.value);
    if (text) {
        m_out.Field(Join(m.scope.noun, m.label), *text);
    }
    return text.has_value();
}
bool Renderer::PlainScalar(const MemberView& m) {
    const std::optional<std::string> text = ScalarText(m.value);
    if (text) {
        m_out.Field(Join(m.scope.plainNoun, m.label), *text);
    }
    return text.has_value();
}
bool Renderer::TopLevelScalar(const MemberView& m) {
    return m.scope.topLevel && PlainScalar(m);
}

// A domain registry's statuses are EPP's, which its readers know by their
// EPP names too.
bool Renderer::Status(const MemberView& m) {
    // A network an address registry lists among a domain search's results
    // has an address registry's statuses.
    const std::string noun = ClassNoun(m.object);
    const bool eppRegistry = m_eppStatus && noun != "Network" && noun != "Autnum";
    return EachString(m.value, m.path, [&](const std::string& status) {
        const std::optional<std::string_view> epp = eppRegistry ? EppStatus(status) : std::nullopt;
        const bool same = !epp || EqualsIgnoringAsciiCase(*epp, status);
        m_out.Field(Join(m.scope.noun, "Status"),
                    same ? status : status + " (" + std::string(*epp) + ")");
    });
}

// A handle that repeats the name tells a reader nothing (nic.cz names its
// domains and hosts by themselves).
bool Renderer::Handle(const MemberView& m) {
    const std::string* name = StringMember(m.object, "ldhName");
    const std::string* handle = AsString(m.value);
    if (m.scope.autnum ||
        (name != nullptr && handle != nullptr && EqualsIgnoringAsciiCase(*name, *handle))) {
        return true;
    }
    return Scalar(m);
}
// An AS number is known by its handle first ("AS15169"), then its name.
bool Renderer::AutnumHandle(const MemberView& m) {
    return !m.scope.autnum || Scalar(m);
}

bool Renderer::SearchResults(const MemberView& m) {
    return EachObject(m.value, m.path, [&](const RdapJson& item, const std::string& path) {
        m_out.BeginBlock();
        const std::string noun = ClassNoun(item);
        const bool entity = noun == "Entity";
        Walk(item, entity ? EntityScope(item, "", path) : ObjectScope(noun, path),
             entity ? Tables{kEntitySummary, kEntityDetails} : Tables{kObjectMembers});
        m_out.EndBlock();
    });
}

// Objects a registry adds under a member of its own (nic.cz's set of name
// servers and set of DNSSEC keys) read as the objects they are, in a block
// after the contacts.
bool Renderer::ExtensionObject(const MemberView& m) {
    if (!m.value.is_object()) {
        return false;
    }
    m_out.EndBlock();
    Walk(m.value, ObjectScope(std::string(m.label), m.path), {kObjectMembers});
    m_out.EndBlock();
    return true;
}

using R = Renderer;

// Domains, name servers, networks, autonomous system numbers and error
// bodies: the order of their lines. An error's words come first; then the
// key facts: the name and handle (an AS number's handle before its name), a
// network's range, the status, a name server's addresses, a network's holder
// and abuse contact, the dates, a domain's registrar and holder, its name
// servers and DNSSEC; then the contacts by role, the name servers' details,
// the remarks and notices, related links.
const std::array<MemberHandler, 45> Renderer::kObjectMembers{{
    {"errorCode", &R::TopLevelScalar, "Error Code"},
    {"title", &R::TopLevelScalar, "Title"},
    {"description", &R::Description},
    {"ldhName", &R::LdhName},
    {"unicodeName", &R::UnicodeName},
    {"handle", &R::AutnumHandle, "Handle"},
    {"startAddress", &R::StartAddress},
    {"endAddress", &R::EndAddress},
    {"cidr0_cidrs", &R::Cidrs},
    {"name", &R::Scalar, "Name"},
    {"startAutnum", &R::AutnumRange},
    {"endAutnum", &R::AutnumEnd},
    {"handle", &R::Handle, "Handle"},
    {"type", &R::Scalar, "Type"},
    {"country", &R::Scalar, "Country"},
    {"parentHandle", &R::Scalar, "Parent Handle"},
    {"arin_originas0_originautnums", &R::OriginAutnums},
    {"ipVersion", &R::Scalar, "IP Version"},
    {"status", &R::Status},
    {"ipAddresses", &R::IpAddresses},
    {"entities", &R::HolderAndAbuse},
    {"events", &R::Events},
    {"asEventActor", &R::Events, "(as actor)"},
    {"entities", &R::RegistrarAndHolder},
    {"nameservers", &R::NameserverNames},
    {"secureDNS", &R::SecureDns},
    {"publicIds", &R::PublicIds},
    {"port43", &R::PlainScalar, "Whois Server"},
    {"network", &R::Network},
    {"entities", &R::Contacts},
    {"nameservers", &R::NameserverDetails},
    {"fred_nsset", &R::ExtensionObject, "Name Server Set"},
    {"fred_keyset", &R::ExtensionObject, "Key Set"},
    {"redacted", &R::Redactions},
    {"domainSearchResults", &R::SearchResults},
    {"nameserverSearchResults", &R::SearchResults},
    {"entitySearchResults", &R::SearchResults},
    {"ipSearchResults", &R::SearchResults},
    {"autnumSearchResults", &R::SearchResults},
    {"remarks", &R::Remarks},
    {"notices", &R::Notices},
    {"links", &R::Links},
    {"objectClassName", &R::Silent},
    {"rdapConformance", &R::Conformance},
    {"lang", &R::Silent},
}};

}  // namespace rdaprender

std::optional<RdapReply> RenderRdapReply(std::string_view body) {
    const std::optional<RdapJson> root = ParseRdapJson(body);
    if (!root || !root->is_object()) {
        return std::nullopt;
    }
    return rdaprender::Renderer().Render(*root);
}

std::optional<std::string> RdapErrorTitle(std::string_view body) {
    const std::optional<RdapJson> root = ParseRdapJson(body);
    if (!root || !root->is_object()) {
        return std::nullopt;
    }
    const RdapJson* code = Member(*root, "errorCode");
    const std::string* title = StringMember(*root, "title");
    if (code == nullptr || !code->is_number_integer() || title == nullptr) {
        return std::nullopt;
    }
    std::string text = OneLine(*title);
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}
