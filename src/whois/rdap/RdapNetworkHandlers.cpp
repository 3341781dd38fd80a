// The members of IP networks and autonomous system numbers: the range, its
// CIDR blocks and the origin AS numbers, and a network nested in an IP
// reply.
#include <cstddef>
#include <optional>

#include "whois/rdap/RdapHandlers.h"
#include "whois/rdap/RdapLabels.h"

namespace rdaprender {

// "Network Range: 8.8.8.0 - 8.8.8.255" when both ends are there.
bool StartAddress(Walker& w, const MemberView& m) {
    const std::string* start = AsString(m.value);
    // The two handlers share one line: this one looks up the other end itself, and EndAddress
    // keeps quiet whenever the start is a string.
    const std::string* end = StringMember(m.object, "endAddress");
    if (start != nullptr && end != nullptr) {
        w.Out().Field(Join(m.scope.noun, rdaplabel::kRange),
                      OneLine(*start) + " - " + OneLine(*end));
    } else if (start != nullptr) {
        w.Out().Field(Join(m.scope.noun, rdaplabel::kStartAddress), OneLine(*start));
    }
    // The result tells whether the value had the expected type, not whether a line was written;
    // false marks the member as one still to be listed.
    return start != nullptr;
}
bool EndAddress(Walker& w, const MemberView& m) {
    const std::string* end = AsString(m.value);
    // Must stay the opposite of the test in StartAddress, or the end would be shown twice or not
    // at all. With both ends present this writes nothing and still returns true.
    if (end != nullptr && StringMember(m.object, "startAddress") == nullptr) {
        w.Out().Field(Join(m.scope.noun, rdaplabel::kEndAddress), OneLine(*end));
    }
    return end != nullptr;
}

// "Autnum Range: AS64496 - AS64511", or the one number.
bool AutnumRange(Walker& w, const MemberView& m) {
    const std::optional<std::string> start = ScalarText(m.value);
    const RdapJson* endValue = Member(m.object, "endAutnum");
    // ScalarText takes a reference, so an absent endAutnum has to be caught before the pointer is
    // followed.
    const std::optional<std::string> end =
        endValue == nullptr ? std::nullopt : ScalarText(*endValue);
    if (start && end) {
        w.Out().Field(Join(m.scope.noun, rdaplabel::kRange),
                      *start == *end ? "AS" + *start : "AS" + *start + " - AS" + *end);
    } else if (start) {
        w.Out().Field(Join(m.scope.noun, rdaplabel::kStart), *start);
    }
    return start.has_value();
}
bool AutnumEnd(Walker& w, const MemberView& m) {
    const std::optional<std::string> end = ScalarText(m.value);
    const RdapJson* startValue = Member(m.object, "startAutnum");
    // A startAutnum that is there but is no scalar counts as absent, because AutnumRange writes no
    // line for it and the end would otherwise be lost.
    if (end && (startValue == nullptr || !ScalarText(*startValue))) {
        w.Out().Field(Join(m.scope.noun, rdaplabel::kEnd), *end);
    }
    return end.has_value();
}

bool Cidrs(Walker& w, const MemberView& m) {
    return w.EachObject(m.value, m.path, [&](const RdapJson& cidr, const std::string& itemPath) {
        const std::string* prefix = StringMember(cidr, "v4prefix");
        if (prefix == nullptr) {
            prefix = StringMember(cidr, "v6prefix");
        }
        const RdapJson* length = Member(cidr, "length");
        // A length sent as the string "24" fails here too. The entry is then listed whole, and the
        // return keeps its members from being listed again below.
        if (prefix == nullptr || length == nullptr || !length->is_number_unsigned()) {
            w.Out().Other(itemPath, cidr);
            return;
        }
        w.Out().Field(Join(m.scope.noun, rdaplabel::kCidr),
                      OneLine(*prefix) + "/" + length->dump());
        for (const auto& [key, member] : cidr.items()) {
            if (key != "v4prefix" && key != "v6prefix" && key != "length") {
                w.Out().Other(MemberPath(itemPath, key), member);
            }
        }
    });
}

bool OriginAutnums(Walker& w, const MemberView& m) {
    if (!m.value.is_array()) {
        return false;
    }
    for (std::size_t i = 0; i < m.value.size(); ++i) {
        // Items are judged one by one: [15169, "x"] gives "AS15169" and lists item 1 under its own
        // path, so the array as a whole counts as handled.
        if (m.value[i].is_number_unsigned()) {
            w.Out().Field(Join(m.scope.noun, rdaplabel::kOriginAs), "AS" + m.value[i].dump());
        } else {
            w.Out().Other(MemberPath(m.path, i), m.value[i]);
        }
    }
    return true;
}

bool Network(Walker& w, const MemberView& m) {
    if (!m.value.is_object()) {
        return false;
    }
    w.Out().BeginBlock();
    // The kind is fixed here as Network, whatever the nested object says of itself, and its key
    // facts come before the other members.
    WalkObject(w, m.value, ObjectScope(RdapKind::Network, m.path),
               {KeyFactsOf(RdapKind::Network), kObjectRest});
    w.Out().EndBlock();
    return true;
}

}  // namespace rdaprender
