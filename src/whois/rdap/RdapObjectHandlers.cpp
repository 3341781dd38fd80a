// The members any object may have: its plain values, status and handle,
// the results of a search, the objects a registry adds under a member of
// its own, and a history of the object.
#include <optional>
#include <string>

#include "whois/AsciiText.h"
#include "whois/rdap/RdapDate.h"
#include "whois/rdap/RdapHandlers.h"
#include "whois/rdap/RdapLabels.h"

namespace rdaprender {

// Members shown by their presence elsewhere, or not at all: the class is
// in the noun, conformance and language tell a reader nothing.
bool Silent(Walker& /*w*/, const MemberView& m) {
    return m.value.is_string();
}
// Protocol plumbing, in whatever shape a server sends it.
bool Conformance(Walker& /*w*/, const MemberView& /*m*/) {
    return true;
}

bool Scalar(Walker& w, const MemberView& m) {
    const std::optional<std::string> text = ScalarText(m.value);
    if (text) {
        w.Out().Field(Join(m.scope.noun, m.label), *text);
    }
    return text.has_value();
}
bool PlainScalar(Walker& w, const MemberView& m) {
    const std::optional<std::string> text = ScalarText(m.value);
    if (text) {
        w.Out().Field(Join(m.scope.plainNoun, m.label), *text);
    }
    return text.has_value();
}
bool TopLevelScalar(Walker& w, const MemberView& m) {
    return m.scope.topLevel && PlainScalar(w, m);
}

// A domain registry's statuses are EPP's, which its readers know by their
// EPP names too.
bool Status(Walker& w, const MemberView& m) {
    // A network an address registry lists among a domain search's results
    // has an address registry's statuses.
    const bool eppRegistry = w.Statuses() == ReplyStatuses::Epp &&
                             KindRowOf(m.object).statuses != StatusSource::OfNumbers;
    return w.EachString(m.value, m.path, [&](const std::string& status) {
        const std::optional<std::string_view> epp = eppRegistry ? EppStatus(status) : std::nullopt;
        const bool same = !epp || EqualsIgnoringAsciiCase(*epp, status);
        w.Out().Field(Join(m.scope.noun, rdaplabel::kStatus),
                      same ? status : status + " (" + std::string(*epp) + ")");
    });
}

// A handle that repeats the name tells a reader nothing (nic.cz names its
// domains and hosts by themselves).
bool Handle(Walker& w, const MemberView& m) {
    const std::string* name = StringMember(m.object, "ldhName");
    const std::string* handle = AsString(m.value);
    if (name != nullptr && handle != nullptr && EqualsIgnoringAsciiCase(*name, *handle)) {
        return true;
    }
    return Scalar(w, m);
}

bool SearchResults(Walker& w, const MemberView& m) {
    return w.EachObject(m.value, m.path, [&](const RdapJson& item, const std::string& path) {
        w.Out().BeginBlock();
        const Scope scope = ScopeOf(item, path);
        WalkAll(w, item, scope);
        w.Out().EndBlock();
    });
}

// Objects a registry adds under a member of its own (nic.cz's set of name
// servers and set of DNSSEC keys) read as the objects they are, in a block
// after the contacts.
bool ExtensionObject(Walker& w, const MemberView& m) {
    if (!m.value.is_object()) {
        return false;
    }
    w.Out().EndBlock();
    WalkObject(w, m.value, ObjectScope(std::string(m.label), m.path),
               {KeyFactsOf(RdapKind::Other), kObjectRest});
    w.Out().EndBlock();
    return true;
}

// A history of the object (APNIC's "records"): each entry its dates, then
// the object as it stood, in a block of its own.
bool Records(Walker& w, const MemberView& m) {
    return w.EachObject(m.value, m.path, [&](const RdapJson& record, const std::string& path) {
        w.Out().BeginBlock();
        const std::string* from = StringMember(record, "applicableFrom");
        const std::string* until = StringMember(record, "applicableUntil");
        std::string line = std::string(rdaplabel::kHistoryEntry) + ":";
        if (from != nullptr) {
            line += " from " + ShownRdapDate(*from);
        }
        line += until != nullptr ? " until " + ShownRdapDate(*until) : std::string(" (current)");
        w.Out().Line(std::move(line));
        const RdapJson* content = Member(record, "content");
        if (content != nullptr && content->is_object()) {
            const Scope scope = ScopeOf(*content, MemberPath(path, "content"));
            WalkAll(w, *content, scope);
        }
        for (const auto& [key, member] : record.items()) {
            const bool shown = key == "applicableFrom" || key == "applicableUntil"
                                   ? member.is_string()
                                   : key == "content" && member.is_object();
            if (!shown) {
                w.Out().Other(MemberPath(path, key), member);
            }
        }
        w.Out().EndBlock();
    });
}

}  // namespace rdaprender
