#include "whois/rdap/RdapReply.h"

#include <algorithm>
#include <array>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "whois/AsciiText.h"
#include "whois/rdap/RdapLabels.h"
#include "whois/rdap/RdapLines.h"
#include "whois/rdap/RdapLinks.h"
#include "whois/rdap/RdapVcard.h"

namespace {

// Where an object sits and how its lines are labelled.
struct Scope {
    std::string noun;       // "Domain", "Registrar", "Registrar Abuse Contact"
    std::string plainNoun;  // empty for the reply itself: its events need no noun
    std::string path;       // "entities[0]", for members listed at the end
    bool topLevel = false;
    bool entity = false;
    bool network = false;  // an IP network, whose abuse contact is a key fact
};

// One member as a handler sees it.
struct MemberView {
    const RdapJson& object;  // the object it belongs to
    const RdapJson& value;
    const std::string& path;
    const Scope& scope;
    std::string_view label;  // for handlers of plain values
};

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

// The scope of an entity: its roles make the noun, after the noun of the
// entity it sits in.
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

bool IsRel(const RdapJson& link, std::string_view rel) {
    const std::string* text = StringMember(link, "rel");
    return text != nullptr && EqualsIgnoringAsciiCase(*text, rel);
}

class Renderer;
using Handler = bool (Renderer::*)(const MemberView&);

// A member the walker knows: its name, what renders it and, for plain
// values, the label. A member may have several handlers (the entities of a
// domain: the registrar among the key facts, the others as contacts); each
// renders its own share, and the member is listed at the end when one of
// them finds it in a shape it does not expect.
struct MemberHandler {
    std::string_view member;
    Handler handler;
    std::string_view label = {};
};

class Renderer {
  public:
    RdapReply Render(const RdapJson& root) {
        Scope scope;
        scope.noun = ClassNoun(root);
        const bool entity = scope.noun == "Entity";
        if (entity) {
            scope = EntityScope(root, "", "");
        }
        scope.network = scope.noun == "Network";
        scope.plainNoun.clear();
        scope.topLevel = true;
        Walk(root, scope, entity ? Tables{kEntitySummary, kEntityDetails} : Tables{kObjectMembers});
        RdapReply reply;
        reply.lines = std::move(m_out).Finish();
        reply.registrarUrl = RegistrarRecordUrl(root);
        return reply;
    }

  private:
    static const std::array<MemberHandler, 41> kObjectMembers;
    static const std::array<MemberHandler, 3> kEntitySummary;
    static const std::array<MemberHandler, 2> kEntityShownBefore;
    static const std::array<MemberHandler, 16> kEntityDetails;

    using Tables = std::initializer_list<std::span<const MemberHandler>>;

    // Renders the members the tables know, in the tables' order, then lists
    // the rest in the reply's order (unless another walk over the same
    // object lists them).
    void Walk(const RdapJson& object, const Scope& scope, Tables tables, bool listRest = true) {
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
            if (!known(key) ||
                std::find(misshapen.begin(), misshapen.end(), key) != misshapen.end()) {
                m_out.Other(MemberPath(scope.path, key), value);
            }
        }
    }

    // Members shown by their presence elsewhere, or not at all: the class is
    // in the noun, conformance and language tell a reader nothing.
    bool Silent(const MemberView& m) { return m.value.is_string(); }
    bool Conformance(const MemberView& m) {
        return m.value.is_array() && std::all_of(m.value.begin(), m.value.end(),
                                                 [](const RdapJson& v) { return v.is_string(); });
    }
    bool Roles(const MemberView& m) { return m.scope.entity && m.value.is_array(); }
    // Shown by an earlier walk over the same object.
    bool ShownBefore(const MemberView& m) { return m.value.is_array(); }

    bool Scalar(const MemberView& m) {
        const std::optional<std::string> text = ScalarText(m.value);
        if (text) {
            m_out.Field(Join(m.scope.noun, m.label), *text);
        }
        return text.has_value();
    }
    bool PlainScalar(const MemberView& m) {
        const std::optional<std::string> text = ScalarText(m.value);
        if (text) {
            m_out.Field(Join(m.scope.plainNoun, m.label), *text);
        }
        return text.has_value();
    }
    bool TopLevelScalar(const MemberView& m) { return m.scope.topLevel && PlainScalar(m); }

    static std::string NameLabel(const Scope& scope) {
        if (scope.noun == "Domain") {
            return "Domain Name";
        }
        if (scope.noun == "Name Server") {
            return "Name Server";
        }
        return Join(scope.noun, "Name");
    }
    bool LdhName(const MemberView& m) {
        const std::string* text = AsString(m.value);
        if (text != nullptr) {
            m_out.Field(NameLabel(m.scope), OneLine(*text));
        }
        return text != nullptr;
    }
    // The Unicode form is news only where it differs from the letters.
    bool UnicodeName(const MemberView& m) {
        const std::string* text = AsString(m.value);
        const std::string* ldh = StringMember(m.object, "ldhName");
        if (text != nullptr && (ldh == nullptr || !EqualsIgnoringAsciiCase(*ldh, *text))) {
            m_out.Field(NameLabel(m.scope) + " (Unicode)", OneLine(*text));
        }
        return text != nullptr;
    }

    // "Network Range: 8.8.8.0 - 8.8.8.255" when both ends are there.
    bool StartAddress(const MemberView& m) {
        const std::string* start = AsString(m.value);
        const std::string* end = StringMember(m.object, "endAddress");
        if (start != nullptr && end != nullptr) {
            m_out.Field(Join(m.scope.noun, "Range"), OneLine(*start) + " - " + OneLine(*end));
        } else if (start != nullptr) {
            m_out.Field(Join(m.scope.noun, "Start Address"), OneLine(*start));
        }
        return start != nullptr;
    }
    bool EndAddress(const MemberView& m) {
        const std::string* end = AsString(m.value);
        if (end != nullptr && StringMember(m.object, "startAddress") == nullptr) {
            m_out.Field(Join(m.scope.noun, "End Address"), OneLine(*end));
        }
        return end != nullptr;
    }

    bool Cidrs(const MemberView& m) {
        return EachObject(m.value, m.path, [&](const RdapJson& cidr, const std::string& itemPath) {
            const std::string* prefix = StringMember(cidr, "v4prefix");
            if (prefix == nullptr) {
                prefix = StringMember(cidr, "v6prefix");
            }
            const RdapJson* length = Member(cidr, "length");
            if (prefix == nullptr || length == nullptr || !length->is_number_unsigned()) {
                m_out.Other(itemPath, cidr);
                return;
            }
            m_out.Field(Join(m.scope.noun, "CIDR"), OneLine(*prefix) + "/" + length->dump());
            for (const auto& [key, member] : cidr.items()) {
                if (key != "v4prefix" && key != "v6prefix" && key != "length") {
                    m_out.Other(MemberPath(itemPath, key), member);
                }
            }
        });
    }

    bool OriginAutnums(const MemberView& m) {
        if (!m.value.is_array()) {
            return false;
        }
        for (std::size_t i = 0; i < m.value.size(); ++i) {
            if (m.value[i].is_number_unsigned()) {
                m_out.Field(Join(m.scope.noun, "Origin AS"), "AS" + m.value[i].dump());
            } else {
                m_out.Other(MemberPath(m.path, i), m.value[i]);
            }
        }
        return true;
    }

    bool Status(const MemberView& m) {
        return EachString(m.value, m.path, [&](const std::string& status) {
            m_out.Field(Join(m.scope.noun, "Status"), status);
        });
    }

    // The key dates first, the others after them in the reply's order.
    bool Events(const MemberView& m) {
        if (!m.value.is_array()) {
            return false;
        }
        std::vector<std::pair<std::size_t, std::size_t>> order;  // rank, index
        for (std::size_t i = 0; i < m.value.size(); ++i) {
            const std::string* action = StringMember(m.value[i], "eventAction");
            const std::string* date = StringMember(m.value[i], "eventDate");
            if (action == nullptr || date == nullptr) {
                m_out.Other(MemberPath(m.path, i), m.value[i]);
            } else {
                order.emplace_back(EventRank(*action), i);
            }
        }
        std::stable_sort(order.begin(), order.end());
        for (const auto& [rank, i] : order) {
            Event(m.value[i], MemberPath(m.path, i), m.scope, m.label);
        }
        return true;
    }
    void Event(const RdapJson& event, const std::string& path, const Scope& scope,
               std::string_view note) {
        std::string line = Join(scope.plainNoun, EventLabel(*StringMember(event, "eventAction"))) +
                           ": " + OneLine(*StringMember(event, "eventDate"));
        if (const std::string* actor = StringMember(event, "eventActor")) {
            line += " by " + OneLine(*actor);
        }
        if (!note.empty()) {
            line += " ";
            line += note;
        }
        m_out.Line(std::move(line));
        for (const auto& [key, member] : event.items()) {
            if (key == "eventAction" || key == "eventDate" ||
                (key == "eventActor" && member.is_string())) {
                continue;
            }
            if (key != "links" ||
                !LinkLines(member, MemberPath(path, key), scope.plainNoun, true)) {
                m_out.Other(MemberPath(path, key), member);
            }
        }
    }

    // An object's own links: only those to related records help a reader;
    // its self link and the alternate forms are noise.
    bool Links(const MemberView& m) {
        if (m.scope.topLevel) {
            m_out.EndBlock();  // a block of their own, if any is shown
        }
        return LinkLines(m.value, m.path, m.scope.plainNoun, true);
    }

    // One line per link: "Link (rel): target - title". A link with no target
    // we can show is listed at the end.
    bool LinkLines(const RdapJson& value, const std::string& path, const std::string& noun,
                   bool relatedOnly) {
        if (!value.is_array()) {
            return false;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            const RdapJson& link = value[i];
            const std::string* href = StringMember(link, "href");
            if (href == nullptr) {
                m_out.Other(MemberPath(path, i), link);
                continue;
            }
            if (IsRel(link, "self") || (relatedOnly && !IsRel(link, "related"))) {
                continue;
            }
            const std::optional<std::string> target = AbsoluteLinkTarget(link);
            std::string line = Join(noun, "Link");
            if (const std::string* rel = StringMember(link, "rel")) {
                line += " (" + OneLine(*rel) + ")";
            }
            line += ": " + OneLine(target ? *target : *href);
            if (const std::string* title = StringMember(link, "title")) {
                line += " - " + OneLine(*title);
            }
            m_out.Line(std::move(line));
        }
        return true;
    }

    bool Remarks(const MemberView& m) { return RemarkBlocks(m, "Remark"); }
    bool Notices(const MemberView& m) { return RemarkBlocks(m, "Notice"); }
    bool RemarkBlocks(const MemberView& m, std::string_view kind) {
        return EachObject(m.value, m.path, [&](const RdapJson& remark, const std::string& path) {
            if (m.scope.topLevel) {
                m_out.BeginBlock();
            }
            Remark(remark, path, m.scope, kind);
            if (m.scope.topLevel) {
                m_out.EndBlock();
            }
        });
    }
    void Remark(const RdapJson& remark, const std::string& path, const Scope& scope,
                std::string_view kind) {
        const std::string* title = StringMember(remark, "title");
        const std::string* type = StringMember(remark, "type");
        // Older servers say "REDACTED FOR PRIVACY" in a remark where they
        // withheld an entity's data.
        const std::optional<std::string> redaction =
            title == nullptr ? std::nullopt : RedactionReason(*title);
        std::string heading;
        if (redaction) {
            std::string reason = *redaction;
            if (type != nullptr) {
                reason += (reason.empty() ? "" : "; ") + OneLine(*type);
            }
            const std::string& noun = scope.plainNoun.empty() ? scope.noun : scope.plainNoun;
            heading = (noun.empty() ? std::string("Record") : noun) + ": " + RedactedValue(reason);
        } else {
            heading = Join(scope.plainNoun, kind) + ":";
            if (title != nullptr) {
                heading += " " + OneLine(*title);
            }
            if (type != nullptr) {
                heading += " [" + OneLine(*type) + "]";
            }
        }
        m_out.Line(std::move(heading));
        // The words, then where to read more, whatever the server's order.
        const RdapJson* description = Member(remark, "description");
        const bool descriptionShown =
            description != nullptr && Descriptions(*description, MemberPath(path, "description"));
        const RdapJson* links = Member(remark, "links");
        const bool linksShown =
            links != nullptr && LinkLines(*links, MemberPath(path, "links"), "", false);
        for (const auto& [key, member] : remark.items()) {
            const bool shown = (key == "title" || key == "type") ? member.is_string()
                               : key == "description"            ? descriptionShown
                               : key == "links"                  ? linksShown
                                                                 : false;
            if (!shown) {
                m_out.Other(MemberPath(path, key), member);
            }
        }
    }

    bool Description(const MemberView& m) {
        return m.scope.topLevel && Descriptions(m.value, m.path);
    }
    bool Descriptions(const RdapJson& value, const std::string& path) {
        return EachStringRaw(value, path, [&](const std::string& text) {
            // A description may hold several lines of its own.
            std::size_t start = 0;
            for (;;) {
                const std::size_t end = text.find('\n', start);
                std::string piece = text.substr(start, end - start);
                if (!piece.empty() && piece.back() == '\r') {
                    piece.pop_back();
                }
                m_out.Line(OneLine(piece));
                if (end == std::string::npos) {
                    break;
                }
                start = end + 1;
            }
        });
    }

    // The entities of an object are rendered in shares: the network's abuse
    // contact and the domain's registrar among the key facts, the rest as
    // contacts by role. Each is rendered once.
    bool AbuseContact(const MemberView& m) {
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
    bool RegistrarEntities(const MemberView& m) {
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
    bool NestedAbuseEntities(const MemberView& m) {
        return m.value.is_array() &&
               (!HasRole(m.object, "registrar") ||
                ShowEntities(
                    m, [](const RdapJson& e) { return HasRole(e, "abuse"); }, false));
    }
    bool Contacts(const MemberView& m) {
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
    bool ShowEntities(const MemberView& m, Wanted wanted, bool blocks) {
        for (std::size_t i = 0; i < m.value.size(); ++i) {
            const RdapJson& entity = m.value[i];
            if (!entity.is_object() || m_shown.contains(&entity) || !wanted(entity)) {
                continue;
            }
            if (blocks) {
                m_out.BeginBlock();
            }
            ShowEntity(entity, EntityScope(entity, m.scope.entity ? m.scope.noun : "",
                                           MemberPath(m.path, i)));
        }
        return true;
    }
    // An entity's key facts, among the object's; the rest of it comes with
    // the contacts.
    void Summarize(const RdapJson& entity, const Scope& scope, unsigned vcardParts) {
        m_summarized[&entity] = vcardParts;
        m_summaryParts = vcardParts;
        Walk(entity, scope, {kEntitySummary}, false);
    }
    void ShowEntity(const RdapJson& entity, const Scope& scope) {
        m_shown.insert(&entity);
        if (m_summarized.contains(&entity)) {
            Walk(entity, scope, {kEntityShownBefore, kEntityDetails});
        } else {
            m_summaryParts = kVcardNames;
            Walk(entity, scope, {kEntitySummary, kEntityDetails});
        }
    }

    bool VcardSummary(const MemberView& m) {
        return RenderVcard(m.value, m.path, m.scope.noun, m_summaryParts, m_out);
    }
    bool VcardRest(const MemberView& m) {
        const auto summarized = m_summarized.find(&m.object);
        const unsigned shown = summarized == m_summarized.end() ? kVcardNames : summarized->second;
        return RenderVcard(m.value, m.path, m.scope.noun, kVcardAll & ~shown, m_out);
    }

    bool Nameservers(const MemberView& m) {
        return EachObject(m.value, m.path, [&](const RdapJson& item, const std::string& path) {
            Walk(item, Scope{"Name Server", "Name Server", path}, {kObjectMembers});
        });
    }
    bool SearchResults(const MemberView& m) {
        return EachObject(m.value, m.path, [&](const RdapJson& item, const std::string& path) {
            m_out.BeginBlock();
            const std::string noun = ClassNoun(item);
            const bool entity = noun == "Entity";
            Walk(item, entity ? EntityScope(item, "", path) : Scope{noun, noun, path},
                 entity ? Tables{kEntitySummary, kEntityDetails} : Tables{kObjectMembers});
            m_out.EndBlock();
        });
    }
    bool Network(const MemberView& m) {
        if (!m.value.is_object()) {
            return false;
        }
        m_out.BeginBlock();
        Scope scope{"Network", "Network", m.path};
        scope.network = true;
        Walk(m.value, scope, {kObjectMembers});
        m_out.EndBlock();
        return true;
    }

    bool SecureDns(const MemberView& m) {
        if (!m.value.is_object()) {
            return false;
        }
        const std::string label = Join(m.scope.plainNoun, "DNSSEC");
        for (const auto& [key, member] : m.value.items()) {
            const std::string memberPath = MemberPath(m.path, key);
            bool shown = false;
            if (key == "delegationSigned" && member.is_boolean()) {
                m_out.Field(label, member.get<bool>() ? "signedDelegation" : "unsigned");
                shown = true;
            } else if (key == "zoneSigned" && member.is_boolean()) {
                m_out.Field(label + " Zone Signed", member.get<bool>() ? "yes" : "no");
                shown = true;
            } else if (key == "maxSigLife" && member.is_number()) {
                m_out.Field(label + " Max Signature Life", member.dump());
                shown = true;
            } else if (key == "dsData") {
                shown = KeyRecords(member, memberPath, label + " DS Data",
                                   {"keyTag", "algorithm", "digestType", "digest"});
            } else if (key == "keyData") {
                shown = KeyRecords(member, memberPath, label + " Key Data",
                                   {"flags", "protocol", "algorithm", "publicKey"});
            }
            if (!shown) {
                m_out.Other(memberPath, member);
            }
        }
        return true;
    }

    // DS or DNSKEY records, one line each in zone-file order.
    bool KeyRecords(const RdapJson& value, const std::string& path, const std::string& label,
                    const std::array<const char*, 4>& fields) {
        return EachObject(value, path, [&](const RdapJson& record, const std::string& itemPath) {
            std::string line;
            for (const char* field : fields) {
                const RdapJson* member = Member(record, field);
                const std::optional<std::string> text =
                    member == nullptr ? std::nullopt : ScalarText(*member);
                if (text) {
                    line += (line.empty() ? "" : " ") + *text;
                }
            }
            m_out.Field(label, line);
            for (const auto& [key, member] : record.items()) {
                bool shown = false;
                for (const char* field : fields) {
                    shown = shown || (key == field && ScalarText(member).has_value());
                }
                if (!shown) {
                    m_out.Other(MemberPath(itemPath, key), member);
                }
            }
        });
    }

    // "Registrar IANA ID: 292"; members beside the type and the identifier
    // are listed at the end.
    bool PublicIds(const MemberView& m) {
        return EachObject(m.value, m.path, [&](const RdapJson& id, const std::string& path) {
            const std::string* type = StringMember(id, "type");
            const std::string* identifier = StringMember(id, "identifier");
            if (type == nullptr || identifier == nullptr) {
                m_out.Other(path, id);
                return;
            }
            const bool ianaId = EqualsIgnoringAsciiCase(*type, "IANA Registrar ID");
            m_out.Field(Join(m.scope.noun, ianaId ? "IANA ID" : OneLine(*type)),
                        OneLine(*identifier));
            for (const auto& [key, member] : id.items()) {
                if (key != "type" && key != "identifier") {
                    m_out.Other(MemberPath(path, key), member);
                }
            }
        });
    }

    bool IpAddresses(const MemberView& m) {
        if (!m.value.is_object()) {
            return false;
        }
        for (const auto& [key, member] : m.value.items()) {
            const std::string memberPath = MemberPath(m.path, key);
            const bool known = key == "v4" || key == "v6";
            const std::string label = Join(m.scope.noun, key == "v4" ? "IPv4" : "IPv6");
            if (!known || !EachString(member, memberPath, [&](const std::string& address) {
                    m_out.Field(label, address);
                })) {
                m_out.Other(memberPath, member);
            }
        }
        return true;
    }

    // RFC 9537: "Registrant Phone: redacted (Server policy)". The paths say
    // where in the JSON the value was; a reader has no use for them.
    bool Redactions(const MemberView& m) {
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

    // Calls show(item, path) for each object of an array; the items of other
    // types are listed at the end. False when the value is no array.
    template <typename Show>
    bool EachObject(const RdapJson& value, const std::string& path, Show show) {
        if (!value.is_array()) {
            return false;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i].is_object()) {
                show(value[i], MemberPath(path, i));
            } else {
                m_out.Other(MemberPath(path, i), value[i]);
            }
        }
        return true;
    }

    // Calls show for each string of an array, as one line; the items of
    // other types are listed at the end. False when the value is no array.
    template <typename Show>
    bool EachString(const RdapJson& value, const std::string& path, Show show) {
        return EachStringRaw(value, path, [&](const std::string& text) { show(OneLine(text)); });
    }
    template <typename Show>
    bool EachStringRaw(const RdapJson& value, const std::string& path, Show show) {
        if (!value.is_array()) {
            return false;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (const std::string* text = AsString(value[i])) {
                show(*text);
            } else {
                m_out.Other(MemberPath(path, i), value[i]);
            }
        }
        return true;
    }

    RdapLines m_out{kMaxRdapLines};
    // Entities already rendered in an earlier share of their array.
    std::unordered_set<const RdapJson*> m_shown;
    // Entities whose key facts are shown, with the parts of their card
    // shown: the rest of them is still to come.
    std::unordered_map<const RdapJson*, unsigned> m_summarized;
    // The parts of a card the walk over an entity's key facts shows.
    unsigned m_summaryParts = kVcardNames;
};

using R = Renderer;

// Domains, name servers, networks, autonomous system numbers and error
// bodies: the order of their lines. An error's words come first; then the
// key facts (the name and handle, a network's range, the status, the dates,
// a domain's registrar, name servers and DNSSEC); the contacts by role; the
// remarks and notices; related links.
const std::array<MemberHandler, 41> Renderer::kObjectMembers{{
    {"errorCode", &R::TopLevelScalar, "Error Code"},
    {"title", &R::TopLevelScalar, "Title"},
    {"description", &R::Description},
    {"ldhName", &R::LdhName},
    {"unicodeName", &R::UnicodeName},
    {"startAddress", &R::StartAddress},
    {"endAddress", &R::EndAddress},
    {"cidr0_cidrs", &R::Cidrs},
    {"startAutnum", &R::Scalar, "Start"},
    {"endAutnum", &R::Scalar, "End"},
    {"name", &R::Scalar, "Name"},
    {"handle", &R::Scalar, "Handle"},
    {"type", &R::Scalar, "Type"},
    {"country", &R::Scalar, "Country"},
    {"parentHandle", &R::Scalar, "Parent Handle"},
    {"arin_originas0_originautnums", &R::OriginAutnums},
    {"ipVersion", &R::Scalar, "IP Version"},
    {"ipAddresses", &R::IpAddresses},
    {"status", &R::Status},
    {"entities", &R::AbuseContact},
    {"events", &R::Events},
    {"asEventActor", &R::Events, "(as actor)"},
    {"entities", &R::RegistrarEntities},
    {"nameservers", &R::Nameservers},
    {"secureDNS", &R::SecureDns},
    {"publicIds", &R::PublicIds},
    {"port43", &R::PlainScalar, "Whois Server"},
    {"network", &R::Network},
    {"entities", &R::Contacts},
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

}  // namespace

std::optional<RdapReply> RenderRdapReply(std::string_view body) {
    const std::optional<RdapJson> root = ParseRdapJson(body);
    if (!root || !root->is_object()) {
        return std::nullopt;
    }
    return Renderer().Render(*root);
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
