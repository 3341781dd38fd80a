// The members of domains and name servers: the names, the addresses of a
// name server and a domain's DNSSEC records, and the name servers a domain
// lists.
#include <array>
#include <optional>

#include "whois/AsciiText.h"
#include "whois/rdap/DnssecNames.h"
#include "whois/rdap/RdapLabels.h"
#include "whois/rdap/RdapRenderer.h"

namespace {

std::string NameLabel(const rdaprender::Scope& scope) {
    if (scope.noun == "Domain") {
        return "Domain Name";
    }
    if (scope.noun == "Name Server") {
        return "Name Server";
    }
    return Join(scope.noun, "Name");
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

bool Renderer::LdhName(const MemberView& m) {
    const std::string* text = AsString(m.value);
    if (text != nullptr) {
        m_out.Field(NameLabel(m.scope), OneLine(*text));
    }
    return text != nullptr;
}
// The Unicode form is news only where it differs from the letters.
bool Renderer::UnicodeName(const MemberView& m) {
    const std::string* text = AsString(m.value);
    const std::string* ldh = StringMember(m.object, "ldhName");
    if (text != nullptr && (ldh == nullptr || !EqualsIgnoringAsciiCase(*ldh, *text))) {
        m_out.Field(NameLabel(m.scope) + " (Unicode)", OneLine(*text));
    }
    return text != nullptr;
}

bool Renderer::Nameservers(const MemberView& m) {
    return EachObject(m.value, m.path, [&](const RdapJson& item, const std::string& path) {
        Walk(item, Scope{"Name Server", "Name Server", path}, {kObjectMembers});
    });
}

bool Renderer::SecureDns(const MemberView& m) {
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
bool Renderer::KeyRecords(const RdapJson& value, const std::string& path, const std::string& label,
                          const std::array<const char*, 4>& fields) {
    return EachObject(value, path, [&](const RdapJson& record, const std::string& itemPath) {
        std::string line;
        for (const char* field : fields) {
            const RdapJson* member = Member(record, field);
            const std::optional<std::string> text =
                member == nullptr ? std::nullopt : ScalarText(*member);
            if (text) {
                line += (line.empty() ? "" : " ") + *text + NumberName(field, *member);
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

bool Renderer::IpAddresses(const MemberView& m) {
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

}  // namespace rdaprender
