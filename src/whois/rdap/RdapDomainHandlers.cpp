// The members of domains and name servers: the names, the addresses of a
// name server and a domain's DNSSEC records, and the name servers a domain
// lists: their names and addresses among the key facts, the rest of them
// after the contacts.
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "whois/AsciiText.h"
#include "whois/rdap/DnssecNames.h"
#include "whois/rdap/RdapHandlers.h"
#include "whois/rdap/RdapLabels.h"

namespace {

std::string NameLabel(const rdaprender::Scope& scope) {
    if (scope.kind == RdapKind::Domain) {
        return std::string(rdaplabel::kDomainName);
    }
    if (scope.kind == RdapKind::NameServer) {
        return std::string(rdaplabel::kNameServer);
    }
    return Join(scope.noun, rdaplabel::kName);
}

// Whether a name server says more than its name and addresses: its status,
// dates, contacts, a handle of its own, a link other than to itself, or a
// member of a shape or name the renderer does not know.
bool HasDetails(const RdapJson& nameserver) {
    const std::string* name = StringMember(nameserver, "ldhName");
    for (const auto& [key, member] : nameserver.items()) {
        if ((key == "objectClassName" || key == "ldhName" || key == "unicodeName") &&
            member.is_string()) {
            continue;
        }
        if (key == "ipAddresses" && member.is_object()) {
            continue;
        }
        const std::string* handle = AsString(member);
        if (key == "handle" && handle != nullptr && name != nullptr &&
            EqualsIgnoringAsciiCase(*handle, *name)) {
            continue;
        }
        const auto selfLink = [](const RdapJson& link) {
            const std::string* rel = StringMember(link, "rel");
            return StringMember(link, "href") != nullptr && rel != nullptr &&
                   EqualsIgnoringAsciiCase(*rel, "self");
        };
        if (key == "links" && member.is_array() &&
            std::all_of(member.begin(), member.end(), selfLink)) {
            continue;
        }
        return true;
    }
    return false;
}

// " (RSA/SHA-256)" after a DS or DNSKEY record's algorithm 8, " (SHA-256)"
// after a digest type 2: the numbers alone mean nothing to most readers.
std::string NumberName(std::string_view field, const RdapJson& value) {
    // Both numbers are one octet on the wire.
    if (!value.is_number_integer() || value < 0 || value > 255) {
        return "";
    }
    const long number = value.get<long>();
    const std::optional<std::string_view> name = field == "algorithm" ? DnssecAlgorithmName(number)
                                                 : field == "digestType" ? DsDigestName(number)
                                                                         : std::nullopt;
    return name ? " (" + std::string(*name) + ")" : "";
}

}  // namespace

namespace rdaprender {

namespace {

bool KeyRecords(Walker& w, const RdapJson& value, const std::string& path, const std::string& label,
                const std::array<const char*, 4>& fields);

}  // namespace

bool LdhName(Walker& w, const MemberView& m) {
    const std::string* text = AsString(m.value);
    if (text != nullptr) {
        w.Out().Field(NameLabel(m.scope), OneLine(*text));
    }
    return text != nullptr;
}
// The Unicode form is news only where it differs from the letters.
bool UnicodeName(Walker& w, const MemberView& m) {
    const std::string* text = AsString(m.value);
    const std::string* ldh = StringMember(m.object, "ldhName");
    if (text != nullptr && !m.scope.keyFactsShown &&
        (ldh == nullptr || !EqualsIgnoringAsciiCase(*ldh, *text))) {
        w.Out().Field(NameLabel(m.scope) + " (Unicode)", OneLine(*text));
    }
    return text != nullptr;
}

bool NameserverNames(Walker& w, const MemberView& m) {
    return w.EachObject(m.value, m.path, [&](const RdapJson& item, const std::string& path) {
        w.Walk(item, ObjectScope(RdapKind::NameServer, path), {kNameServerKeyFacts},
               Rest::LeftToAnotherWalk);
    });
}
// A block for each name server that says more than its name and
// addresses, headed by its name.
bool NameserverDetails(Walker& w, const MemberView& m) {
    if (!m.value.is_array()) {
        return false;
    }
    for (std::size_t i = 0; i < m.value.size(); ++i) {
        const RdapJson& item = m.value[i];
        if (!item.is_object() || !HasDetails(item)) {
            continue;  // an item of another type is listed by NameserverNames
        }
        Scope scope = ObjectScope(RdapKind::NameServer, MemberPath(m.path, i));
        scope.keyFactsShown = true;
        // Its registrar and contacts are the name server's, not the
        // domain's: their lines say so.
        scope.contactsNoun = scope.noun;
        w.Out().EndBlock();
        WalkObject(w, item, scope, {KeyFactsOf(scope.kind), kObjectRest});
        w.Out().EndBlock();
    }
    return true;
}

// In one order whatever the server's: whether the delegation is signed
// first, then the zone, the signatures' life, the DS and key records.
bool SecureDns(Walker& w, const MemberView& m) {
    if (!m.value.is_object()) {
        return false;
    }
    const std::string label = Join(m.scope.plainNoun, rdaplabel::kDnssec);
    std::vector<const RdapJson*> placed;
    const auto shown = [&](std::string_view key, const auto& show) {
        const RdapJson* member = Member(m.value, key);
        if (member != nullptr && show(*member, MemberPath(m.path, key))) {
            placed.push_back(member);
        }
    };
    shown("delegationSigned", [&](const RdapJson& member, const std::string&) {
        if (member.is_boolean()) {
            w.Out().Field(label, member.get<bool>() ? "signedDelegation" : "unsigned");
        }
        return member.is_boolean();
    });
    shown("zoneSigned", [&](const RdapJson& member, const std::string&) {
        if (member.is_boolean()) {
            w.Out().Field(label + " Zone Signed", member.get<bool>() ? "yes" : "no");
        }
        return member.is_boolean();
    });
    shown("maxSigLife", [&](const RdapJson& member, const std::string&) {
        if (member.is_number()) {
            w.Out().Field(label + " Max Signature Life", member.dump());
        }
        return member.is_number();
    });
    shown("dsData", [&](const RdapJson& member, const std::string& path) {
        return KeyRecords(w, member, path, label + " DS Data",
                          {"keyTag", "algorithm", "digestType", "digest"});
    });
    shown("keyData", [&](const RdapJson& member, const std::string& path) {
        return KeyRecords(w, member, path, label + " Key Data",
                          {"flags", "protocol", "algorithm", "publicKey"});
    });
    for (const auto& [key, member] : m.value.items()) {
        if (std::find(placed.begin(), placed.end(), &member) == placed.end()) {
            w.Out().Other(MemberPath(m.path, key), member);
        }
    }
    return true;
}

namespace {
// DS or DNSKEY records, one line each in zone-file order.
bool KeyRecords(Walker& w, const RdapJson& value, const std::string& path, const std::string& label,
                const std::array<const char*, 4>& fields) {
    return w.EachObject(value, path, [&](const RdapJson& record, const std::string& itemPath) {
        std::string line;
        for (const char* field : fields) {
            const RdapJson* member = Member(record, field);
            const std::optional<std::string> text =
                member == nullptr ? std::nullopt : ScalarText(*member);
            if (text) {
                line += (line.empty() ? "" : " ") + *text + NumberName(field, *member);
            }
        }
        w.Out().Field(label, line);
        for (const auto& [key, member] : record.items()) {
            bool shown = false;
            for (const char* field : fields) {
                shown = shown || (key == field && ScalarText(member).has_value());
            }
            if (!shown) {
                w.Out().Other(MemberPath(itemPath, key), member);
            }
        }
    });
}
}  // namespace

// IPv4 addresses before IPv6, whatever order the server wrote them in.
bool IpAddresses(Walker& w, const MemberView& m) {
    if (!m.value.is_object() || m.scope.keyFactsShown) {
        return m.value.is_object();
    }
    for (const char* version : {"v4", "v6"}) {
        const RdapJson* member = Member(m.value, version);
        const std::string memberPath = MemberPath(m.path, version);
        const std::string label =
            Join(m.scope.noun, version[1] == '4' ? rdaplabel::kIpv4 : rdaplabel::kIpv6);
        if (member != nullptr &&
            !w.EachString(*member, memberPath,
                          [&](const std::string& address) { w.Out().Field(label, address); })) {
            w.Out().Other(memberPath, *member);
        }
    }
    for (const auto& [key, member] : m.value.items()) {
        if (key != "v4" && key != "v6") {
            w.Out().Other(MemberPath(m.path, key), member);
        }
    }
    return true;
}

}  // namespace rdaprender
