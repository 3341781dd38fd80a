#include "whois/rdap/RdapKinds.h"

#include <algorithm>
#include <array>

#include "whois/AsciiText.h"

namespace {

// One row per kind. A new kind of object is a row here and, at most, a
// handler for a member of its own.
constexpr std::array<KindRow, 6> kKinds{{
    {RdapKind::Domain, "domain", "Domain", true, KeyEntities::RegistrarAndHolder},
    {RdapKind::NameServer, "nameserver", "Name Server", true, KeyEntities::RegistrarOnly},
    {RdapKind::Network, "ip network", "Network", false, KeyEntities::HolderAndAbuse},
    {RdapKind::Autnum, "autnum", "Autnum", false, KeyEntities::HolderAndAbuse},
    {RdapKind::Entity, "entity", "Entity", false, KeyEntities::None},
    {RdapKind::Other, "", "", false, KeyEntities::RegistrarOnly},
}};

}  // namespace

const KindRow& KindRowOf(RdapKind kind) {
    return *std::find_if(kKinds.begin(), kKinds.end() - 1,
                         [&](const KindRow& row) { return row.kind == kind; });
}

const KindRow& KindRowOf(const RdapJson& object) {
    const std::string* name = StringMember(object, "objectClassName");
    if (name == nullptr) {
        return kKinds.back();
    }
    return *std::find_if(kKinds.begin(), kKinds.end() - 1, [&](const KindRow& row) {
        return EqualsIgnoringAsciiCase(row.className, *name);
    });
}
