#include "whois/rdap/RdapReply.h"

#include <array>
#include <utility>

#include "whois/AsciiText.h"
#include "whois/rdap/RdapJson.h"
#include "whois/rdap/RdapLinks.h"

namespace {

constexpr std::size_t kMaxLines = kMaxRdapLines;
// Members we do not know are shown in this many bytes of JSON at most.
constexpr std::size_t kMaxOtherValueBytes = 200;

std::string Join(const std::string& noun, std::string_view label) {
    return noun.empty() ? std::string(label) : noun + " " + std::string(label);
}

std::string Capitalized(std::string_view text) {
    std::string result = OneLine(text);
    if (!result.empty() && result[0] >= 'a' && result[0] <= 'z') {
        result[0] = static_cast<char>(result[0] - 'a' + 'A');
    }
    return result;
}

const std::string* AsString(const RdapJson& value) {
    return value.is_string() ? &value.get_ref<const std::string&>() : nullptr;
}

const RdapJson* Member(const RdapJson& object, const char* name) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

const std::string* StringMember(const RdapJson& object, const char* name) {
    const RdapJson* member = Member(object, name);
    return member == nullptr ? nullptr : AsString(*member);
}

// A scalar as text; nullopt for objects and arrays.
std::optional<std::string> ScalarText(const RdapJson& value) {
    if (value.is_string()) {
        return OneLine(value.get_ref<const std::string&>());
    }
    if (value.is_boolean()) {
        return std::string(value.get<bool>() ? "yes" : "no");
    }
    if (value.is_number()) {
        return value.dump();
    }
    return std::nullopt;
}

// A vCard value as text: a string, or the non-empty parts of a structured
// value joined by ", ".
std::optional<std::string> VcardText(const RdapJson& value) {
    if (!value.is_array()) {
        return ScalarText(value);
    }
    std::string joined;
    for (const RdapJson& part : value) {
        std::optional<std::string> text = part.is_array() ? VcardText(part) : ScalarText(part);
        if (!text) {
            return std::nullopt;
        }
        if (!text->empty()) {
            joined += joined.empty() ? *text : ", " + *text;
        }
    }
    return joined;
}

std::string EventLabel(std::string_view action) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kKnown{{
        {"registration", "Registration Date"},
        {"reregistration", "Reregistration Date"},
        {"last changed", "Last Changed Date"},
        {"expiration", "Expiration Date"},
        {"deletion", "Deletion Date"},
        {"reinstantiation", "Reinstantiation Date"},
        {"transfer", "Transfer Date"},
        {"locked", "Locked Date"},
        {"unlocked", "Unlocked Date"},
    }};
    for (const auto& [known, label] : kKnown) {
        if (EqualsIgnoringAsciiCase(action, known)) {
            return std::string(label);
        }
    }
    return Capitalized(action);
}

std::string RoleLabel(std::string_view role) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kKnown{{
        {"registrant", "Registrant"},
        {"technical", "Tech"},
        {"administrative", "Admin"},
        {"abuse", "Abuse Contact"},
        {"billing", "Billing"},
        {"registrar", "Registrar"},
        {"reseller", "Reseller"},
        {"sponsor", "Sponsor"},
        {"proxy", "Proxy"},
        {"notifications", "Notifications"},
        {"noc", "NOC"},
    }};
    for (const auto& [known, label] : kKnown) {
        if (EqualsIgnoringAsciiCase(role, known)) {
            return std::string(label);
        }
    }
    return Capitalized(role);
}

// The vCard properties shown under a label of their own; the rest are shown
// as "vCard <name>".
std::string VcardLabel(std::string_view property) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kKnown{{
        {"kind", "Kind"},
        {"title", "Title"},
        {"role", "Role"},
        {"url", "URL"},
        {"contact-uri", "Contact URI"},
        {"lang", "Language"},
        {"nickname", "Nickname"},
        {"note", "Note"},
    }};
    for (const auto& [known, label] : kKnown) {
        if (EqualsIgnoringAsciiCase(property, known)) {
            return std::string(label);
        }
    }
    return "vCard " + OneLine(property);
}

// Members of a simple value shown under a plain label after the object's noun.
std::optional<std::string_view> ScalarLabel(std::string_view member) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kKnown{{
        {"name", "Name"},
        {"type", "Type"},
        {"country", "Country"},
        {"parentHandle", "Parent Handle"},
        {"startAddress", "Start Address"},
        {"endAddress", "End Address"},
        {"ipVersion", "IP Version"},
        {"startAutnum", "Start"},
        {"endAutnum", "End"},
    }};
    for (const auto& [known, label] : kKnown) {
        if (member == known) {
            return label;
        }
    }
    return std::nullopt;
}

// The noun an object's lines start with, from its class.
std::string ClassNoun(const RdapJson& object) {
    const std::string* name = StringMember(object, "objectClassName");
    if (name == nullptr) {
        return "";
    }
    if (EqualsIgnoringAsciiCase(*name, "domain")) {
        return "Domain";
    }
    if (EqualsIgnoringAsciiCase(*name, "nameserver")) {
        return "Name Server";
    }
    if (EqualsIgnoringAsciiCase(*name, "ip network")) {
        return "Network";
    }
    if (EqualsIgnoringAsciiCase(*name, "autnum")) {
        return "Autnum";
    }
    if (EqualsIgnoringAsciiCase(*name, "entity")) {
        return "Entity";
    }
    return Capitalized(*name);
}

// Where an object sits and how its lines are labelled.
struct Scope {
    std::string noun;       // "Domain", "Registrar", "Registrar Abuse Contact"
    std::string plainNoun;  // empty for the reply itself: its events need no noun
    std::string path;       // "entities[0]", for members listed at the end
    bool topLevel = false;
    bool entity = false;
};

class Renderer {
  public:
    RdapReply Render(const RdapJson& root) {
        Scope scope;
        scope.noun = ClassNoun(root);
        if (scope.noun == "Entity") {
            scope = EntityScope(root, "", "");
        }
        scope.plainNoun.clear();
        scope.topLevel = true;
        Object(root, scope);
        if (!m_others.empty()) {
            BeginBlock();
            Line("Other members:");
            for (const std::string& other : m_others) {
                Line(other);
            }
        }
        if (m_dropped > 0) {
            m_reply.lines.push_back("[" + std::to_string(m_dropped) + " more lines not shown]");
        }
        m_reply.registrarUrl = RegistrarRecordUrl(root);
        return std::move(m_reply);
    }

  private:
    void Line(std::string text) {
        if (m_reply.lines.size() >= kMaxLines) {
            ++m_dropped;
            return;
        }
        if (m_blankPending) {
            m_blankPending = false;
            Blank();
            if (m_reply.lines.size() >= kMaxLines) {
                ++m_dropped;
                return;
            }
        }
        m_reply.lines.push_back(std::move(text));
    }
    void Field(const std::string& label, const std::string& value) {
        if (!value.empty()) {
            Line(label + ": " + value);
        }
    }
    void Blank() {
        if (!m_reply.lines.empty() && !m_reply.lines.back().empty() &&
            m_reply.lines.size() < kMaxLines) {
            m_reply.lines.emplace_back();
        }
    }
    void BeginBlock() {
        m_blankPending = false;
        Blank();
    }
    void EndBlock() { m_blankPending = true; }

    void Other(const std::string& path, const RdapJson& value) {
        if (m_others.size() >= kMaxLines) {
            ++m_dropped;
            return;
        }
        m_others.push_back(OneLine(path) + ": " + CompactJson(value, kMaxOtherValueBytes));
    }

    static std::string Path(const std::string& base, std::string_view member) {
        return base.empty() ? std::string(member) : base + "." + std::string(member);
    }
    static std::string Path(const std::string& base, std::size_t index) {
        return base + "[" + std::to_string(index) + "]";
    }

    // The scope of an entity: its roles make the noun, after the noun of the
    // entity it sits in.
    static Scope EntityScope(const RdapJson& entity, const std::string& outerNoun,
                             const std::string& path) {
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

    std::string NameLabel(const Scope& scope) const {
        if (scope.noun == "Domain") {
            return "Domain Name";
        }
        if (scope.noun == "Name Server") {
            return "Name Server";
        }
        return Join(scope.noun, "Name");
    }

    void Object(const RdapJson& object, const Scope& scope) {
        for (const auto& [key, value] : object.items()) {
            if (!KnownMember(key, value, scope)) {
                Other(Path(scope.path, key), value);
            }
        }
    }

    // Renders one member; false when the renderer does not know it or its
    // value has a shape it does not expect.
    bool KnownMember(const std::string& key, const RdapJson& value, const Scope& scope) {
        const std::string path = Path(scope.path, key);
        if (key == "objectClassName") {
            return value.is_string();
        }
        if (key == "roles") {
            return scope.entity && value.is_array();  // in the noun already
        }
        if (key == "ldhName" || key == "unicodeName") {
            const std::string* text = AsString(value);
            if (text != nullptr) {
                Field(NameLabel(scope) + (key == "unicodeName" ? " (Unicode)" : ""),
                      OneLine(*text));
            }
            return text != nullptr;
        }
        if (key == "handle") {
            return SimpleField(Join(scope.noun, "Handle"), value);
        }
        if (key == "port43") {
            return SimpleField(Join(scope.plainNoun, "Whois Server"), value);
        }
        if (key == "lang") {
            return SimpleField(Join(scope.plainNoun, "Language"), value);
        }
        if (const std::optional<std::string_view> label = ScalarLabel(key)) {
            return SimpleField(Join(scope.noun, *label), value);
        }
        if (key == "status") {
            return EachString(value, path, [&](const std::string& status) {
                Field(Join(scope.noun, "Status"), status);
            });
        }
        if (key == "rdapConformance") {
            return Conformance(value, path);
        }
        if (key == "events" || key == "asEventActor") {
            return Events(value, path, scope, key == "asEventActor");
        }
        if (key == "links") {
            return Links(value, path, scope.plainNoun);
        }
        if (key == "notices" || key == "remarks") {
            return Remarks(value, path, scope, key == "notices" ? "Notice" : "Remark");
        }
        if (key == "entities") {
            return Entities(value, path, scope);
        }
        if (key == "nameservers") {
            return Nested(
                value, path, [](const RdapJson&) { return std::string("Name Server"); }, false);
        }
        if (key == "domainSearchResults" || key == "nameserverSearchResults" ||
            key == "entitySearchResults" || key == "ipSearchResults" ||
            key == "autnumSearchResults") {
            return Nested(value, path, ClassNoun, true);
        }
        if (key == "network") {
            if (!value.is_object()) {
                return false;
            }
            BeginBlock();
            Object(value, Scope{"Network", "Network", path, false, false});
            EndBlock();
            return true;
        }
        if (key == "secureDNS") {
            return SecureDns(value, path, scope);
        }
        if (key == "publicIds") {
            return PublicIds(value, path, scope);
        }
        if (key == "vcardArray") {
            return Vcard(value, path, scope);
        }
        if (key == "ipAddresses") {
            return IpAddresses(value, path, scope);
        }
        if (key == "redacted") {
            return Redactions(value, path);
        }
        if (key == "errorCode") {
            return scope.topLevel && SimpleField("Error Code", value);
        }
        if (key == "title") {
            return scope.topLevel && SimpleField("Title", value);
        }
        if (key == "description") {
            return scope.topLevel && Descriptions(value, path);
        }
        return false;
    }

    bool SimpleField(const std::string& label, const RdapJson& value) {
        const std::optional<std::string> text = ScalarText(value);
        if (text) {
            Field(label, *text);
        }
        return text.has_value();
    }

    // Calls show for each string of an array; the items of other types are
    // listed at the end. False when the value is no array.
    template <typename Show>
    bool EachString(const RdapJson& value, const std::string& path, Show show) {
        if (!value.is_array()) {
            return false;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (const std::string* text = AsString(value[i])) {
                show(OneLine(*text));
            } else {
                Other(Path(path, i), value[i]);
            }
        }
        return true;
    }

    bool Conformance(const RdapJson& value, const std::string& path) {
        std::string joined;
        const bool isArray = EachString(value, path, [&](const std::string& level) {
            joined += joined.empty() ? level : ", " + level;
        });
        Field("RDAP Conformance", joined);
        return isArray;
    }

    bool Events(const RdapJson& value, const std::string& path, const Scope& scope, bool asActor) {
        if (!value.is_array()) {
            return false;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            const RdapJson& event = value[i];
            const std::string* action = StringMember(event, "eventAction");
            const std::string* date = StringMember(event, "eventDate");
            if (action == nullptr || date == nullptr) {
                Other(Path(path, i), event);
                continue;
            }
            std::string line = Join(scope.plainNoun, EventLabel(*action)) + ": " + OneLine(*date);
            if (const std::string* actor = StringMember(event, "eventActor")) {
                line += " by " + OneLine(*actor);
            }
            if (asActor) {
                line += " (as actor)";
            }
            Line(line);
            for (const auto& [key, member] : event.items()) {
                if (key != "eventAction" && key != "eventDate" &&
                    !(key == "eventActor" && member.is_string())) {
                    if (key == "links" &&
                        Links(member, Path(Path(path, i), key), scope.plainNoun)) {
                        continue;
                    }
                    Other(Path(Path(path, i), key), member);
                }
            }
        }
        return true;
    }

    // One line per link: "Link (rel): target - title". A link with no target
    // we can show is listed at the end.
    bool Links(const RdapJson& value, const std::string& path, const std::string& noun) {
        if (!value.is_array()) {
            return false;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            const RdapJson& link = value[i];
            const std::string* href = StringMember(link, "href");
            if (href == nullptr) {
                Other(Path(path, i), link);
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
            Line(line);
        }
        return true;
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
                Line(OneLine(piece));
                if (end == std::string::npos) {
                    break;
                }
                start = end + 1;
            }
        });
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
                Other(Path(path, i), value[i]);
            }
        }
        return true;
    }

    bool Remarks(const RdapJson& value, const std::string& path, const Scope& scope,
                 const char* kind) {
        if (!value.is_array()) {
            return false;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            const RdapJson& remark = value[i];
            const std::string itemPath = Path(path, i);
            if (!remark.is_object()) {
                Other(itemPath, remark);
                continue;
            }
            if (scope.topLevel) {
                BeginBlock();
            }
            std::string heading = Join(scope.plainNoun, kind) + ":";
            if (const std::string* title = StringMember(remark, "title")) {
                heading += " " + OneLine(*title);
            }
            if (const std::string* type = StringMember(remark, "type")) {
                heading += " [" + OneLine(*type) + "]";
            }
            Line(heading);
            for (const auto& [key, member] : remark.items()) {
                const bool shown = (key == "title" || key == "type") ? member.is_string()
                                   : key == "description"
                                       ? Descriptions(member, Path(itemPath, key))
                                   : key == "links" ? Links(member, Path(itemPath, key), "")
                                                    : false;
                if (!shown) {
                    Other(Path(itemPath, key), member);
                }
            }
            if (scope.topLevel) {
                EndBlock();
            }
        }
        return true;
    }

    bool Entities(const RdapJson& value, const std::string& path, const Scope& scope) {
        if (!value.is_array()) {
            return false;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            const RdapJson& entity = value[i];
            const std::string itemPath = Path(path, i);
            if (!entity.is_object()) {
                Other(itemPath, entity);
                continue;
            }
            const bool block = !scope.entity;
            if (block) {
                BeginBlock();
            }
            Object(entity, EntityScope(entity, scope.entity ? scope.noun : "", itemPath));
            if (block) {
                EndBlock();
            }
        }
        return true;
    }

    template <typename NounOf>
    bool Nested(const RdapJson& value, const std::string& path, NounOf nounOf, bool blocks) {
        if (!value.is_array()) {
            return false;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            const RdapJson& item = value[i];
            const std::string itemPath = Path(path, i);
            if (!item.is_object()) {
                Other(itemPath, item);
                continue;
            }
            if (blocks) {
                BeginBlock();
            }
            const std::string noun = nounOf(item);
            Object(item, Scope{noun, noun, itemPath, false, false});
            if (blocks) {
                EndBlock();
            }
        }
        return true;
    }

    bool SecureDns(const RdapJson& value, const std::string& path, const Scope& scope) {
        if (!value.is_object()) {
            return false;
        }
        const std::string label = Join(scope.plainNoun, "DNSSEC");
        for (const auto& [key, member] : value.items()) {
            const std::string memberPath = Path(path, key);
            bool shown = false;
            if (key == "delegationSigned" && member.is_boolean()) {
                Field(label, member.get<bool>() ? "signedDelegation" : "unsigned");
                shown = true;
            } else if (key == "zoneSigned" && member.is_boolean()) {
                Field(label + " Zone Signed", member.get<bool>() ? "yes" : "no");
                shown = true;
            } else if (key == "maxSigLife" && member.is_number()) {
                Field(label + " Max Signature Life", member.dump());
                shown = true;
            } else if (key == "dsData") {
                shown = KeyRecords(member, memberPath, label + " DS Data",
                                   {"keyTag", "algorithm", "digestType", "digest"});
            } else if (key == "keyData") {
                shown = KeyRecords(member, memberPath, label + " Key Data",
                                   {"flags", "protocol", "algorithm", "publicKey"});
            }
            if (!shown) {
                Other(memberPath, member);
            }
        }
        return true;
    }

    // DS or DNSKEY records, one line each in zone-file order.
    bool KeyRecords(const RdapJson& value, const std::string& path, const std::string& label,
                    const std::array<const char*, 4>& fields) {
        if (!value.is_array()) {
            return false;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            const RdapJson& record = value[i];
            const std::string itemPath = Path(path, i);
            if (!record.is_object()) {
                Other(itemPath, record);
                continue;
            }
            std::string line;
            for (const char* field : fields) {
                const RdapJson* member = Member(record, field);
                const std::optional<std::string> text =
                    member == nullptr ? std::nullopt : ScalarText(*member);
                if (text) {
                    line += (line.empty() ? "" : " ") + *text;
                }
            }
            Field(label, line);
            for (const auto& [key, member] : record.items()) {
                bool shown = false;
                for (const char* field : fields) {
                    shown = shown || (key == field && ScalarText(member).has_value());
                }
                if (!shown) {
                    Other(Path(itemPath, key), member);
                }
            }
        }
        return true;
    }

    bool PublicIds(const RdapJson& value, const std::string& path, const Scope& scope) {
        if (!value.is_array()) {
            return false;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string* type = StringMember(value[i], "type");
            const std::string* identifier = StringMember(value[i], "identifier");
            if (type == nullptr || identifier == nullptr || value[i].size() != 2) {
                Other(Path(path, i), value[i]);
                continue;
            }
            const bool ianaId = EqualsIgnoringAsciiCase(*type, "IANA Registrar ID");
            Field(Join(scope.noun, ianaId ? "IANA ID" : OneLine(*type)), OneLine(*identifier));
        }
        return true;
    }

    bool IpAddresses(const RdapJson& value, const std::string& path, const Scope& scope) {
        if (!value.is_object()) {
            return false;
        }
        for (const auto& [key, member] : value.items()) {
            const std::string memberPath = Path(path, key);
            const bool known = key == "v4" || key == "v6";
            const std::string label = Join(scope.noun, key == "v4" ? "IPv4" : "IPv6");
            if (!known || !EachString(member, memberPath,
                                      [&](const std::string& address) { Field(label, address); })) {
                Other(memberPath, member);
            }
        }
        return true;
    }

    bool Redactions(const RdapJson& value, const std::string& path) {
        if (!value.is_array()) {
            return false;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            const RdapJson& redaction = value[i];
            const std::string itemPath = Path(path, i);
            if (!redaction.is_object()) {
                Other(itemPath, redaction);
                continue;
            }
            std::string line = "Redacted:";
            std::string details;
            for (const auto& [key, member] : redaction.items()) {
                if (key == "name" || key == "reason") {
                    // {"description": ...} or {"type": ...}
                    const std::string* text = StringMember(member, "description");
                    if (text == nullptr) {
                        text = StringMember(member, "type");
                    }
                    if (text == nullptr) {
                        Other(Path(itemPath, key), member);
                    } else if (key == "name") {
                        line += " " + OneLine(*text);
                    } else {
                        details += "; reason: " + OneLine(*text);
                    }
                } else if ((key == "method" || key == "prePath" || key == "postPath" ||
                            key == "replacementPath" || key == "pathLang") &&
                           member.is_string()) {
                    details += "; " + key + ": " + OneLine(member.get_ref<const std::string&>());
                } else {
                    Other(Path(itemPath, key), member);
                }
            }
            Line(line + details);
        }
        return true;
    }

    bool Vcard(const RdapJson& value, const std::string& path, const Scope& scope) {
        // ["vcard", [ [name, params, type, value...], ... ]]
        if (!value.is_array() || value.size() != 2 || !value[0].is_string() ||
            !value[1].is_array()) {
            return false;
        }
        const std::string propertiesPath = Path(path, 1);
        for (std::size_t i = 0; i < value[1].size(); ++i) {
            const RdapJson& property = value[1][i];
            if (!VcardProperty(property, scope)) {
                Other(Path(propertiesPath, i), property);
            }
        }
        return true;
    }

    bool VcardProperty(const RdapJson& property, const Scope& scope) {
        if (!property.is_array() || property.size() < 4 || !property[0].is_string() ||
            !property[1].is_object() || !property[2].is_string()) {
            return false;
        }
        const std::string& name = property[0].get_ref<const std::string&>();
        const RdapJson& params = property[1];
        // Several values of one property are shown together.
        RdapJson values = RdapJson::array();
        for (std::size_t k = 3; k < property.size(); ++k) {
            values.push_back(property[k]);
        }
        const RdapJson& single = property[3];
        if (EqualsIgnoringAsciiCase(name, "version")) {
            return true;
        }
        if (EqualsIgnoringAsciiCase(name, "adr")) {
            return Address(params, single, scope);
        }
        const std::optional<std::string> text = VcardText(property.size() == 4 ? single : values);
        if (!text) {
            return false;
        }
        if (EqualsIgnoringAsciiCase(name, "fn")) {
            Field(scope.noun == "Registrar" ? "Registrar" : Join(scope.noun, "Name"), *text);
        } else if (EqualsIgnoringAsciiCase(name, "org")) {
            Field(Join(scope.noun, "Organization"), *text);
        } else if (EqualsIgnoringAsciiCase(name, "email")) {
            Field(Join(scope.noun, "Email"), *text);
        } else if (EqualsIgnoringAsciiCase(name, "tel")) {
            Telephone(params, *text, scope);
        } else {
            Field(Join(scope.noun, VcardLabel(name)), *text);
        }
        return true;
    }

    void Telephone(const RdapJson& params, const std::string& number, const Scope& scope) {
        std::string types;
        bool fax = false;
        if (const RdapJson* type = Member(params, "type")) {
            const std::optional<std::string> text = VcardText(*type);
            types = text.value_or(CompactJson(*type, kMaxOtherValueBytes));
            const auto isFax = [](const RdapJson& item) {
                return item.is_string() &&
                       EqualsIgnoringAsciiCase(item.get_ref<const std::string&>(), "fax");
            };
            fax = isFax(*type);
            if (type->is_array()) {
                for (const RdapJson& item : *type) {
                    fax = fax || isFax(item);
                }
            }
        }
        std::string label = Join(scope.noun, fax ? "Fax" : "Phone");
        if (!types.empty()) {
            label += " (" + types + ")";
        }
        Field(label, number);
    }

    // The label parameter when the server sent one, else the components.
    bool Address(const RdapJson& params, const RdapJson& value, const Scope& scope) {
        const std::string label = Join(scope.noun, "Address");
        if (const std::string* text = StringMember(params, "label")) {
            std::size_t start = 0;
            for (;;) {
                const std::size_t end = text->find('\n', start);
                Field(label, OneLine(text->substr(start, end - start)));
                if (end == std::string::npos) {
                    break;
                }
                start = end + 1;
            }
        } else if (value.is_array()) {
            static constexpr std::array<std::string_view, 7> kParts{
                "PO Box",         "Extended Address", "Street", "City",
                "State/Province", "Postal Code",      "Country"};
            if (value.size() > kParts.size()) {
                return false;
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                const std::optional<std::string> part = VcardText(value[i]);
                if (!part) {
                    return false;
                }
                Field(Join(scope.noun, kParts[i]), *part);
            }
        } else if (const std::optional<std::string> scalar = ScalarText(value)) {
            Field(label, *scalar);
        } else {
            return false;
        }
        if (const std::string* cc = StringMember(params, "cc")) {
            Field(Join(scope.noun, "Country Code"), OneLine(*cc));
        }
        return true;
    }

    RdapReply m_reply;
    std::vector<std::string> m_others;
    std::size_t m_dropped = 0;
    bool m_blankPending = false;
};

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
