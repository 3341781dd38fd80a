// The walk over an object's members in a table's order (the tables are in
// RdapMemberOrder.cpp), and the handlers any object shares.
#include "whois/rdap/RdapReply.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "whois/AsciiText.h"
#include "whois/rdap/RdapDate.h"
#include "whois/rdap/RdapLabels.h"
#include "whois/rdap/RdapLinks.h"
#include "whois/rdap/RdapRenderer.h"

namespace rdaprender {

void Renderer::WalkAll(const RdapJson& object, const Scope& scope) {
    if (scope.kind == RdapKind::Entity) {
        Walk(object, scope, {kEntitySummary, kEntityDetails});
    } else {
        Walk(object, scope, {KeyFactsOf(scope.kind), kObjectRest});
    }
}

RdapReply Renderer::Render(const RdapJson& root) {
    Scope scope = ScopeOf(root, "");
    m_eppStatus = KindRowOf(scope.kind).statuses == StatusSource::Epp ||
                  Member(root, "domainSearchResults") != nullptr ||
                  Member(root, "nameserverSearchResults") != nullptr;
    scope.plainNoun.clear();
    scope.topLevel = true;
    WalkAll(root, scope);
    RdapReply reply;
    reply.lines = std::move(m_out).Finish();
    reply.registrarUrl = RegistrarRecordUrl(root);
    reply.domainFacts = ReadDomainFacts(root);
    return reply;
}

bool Renderer::CheckStop() {
    if (!m_stopped && m_isStopped && m_isStopped()) {
        m_stopped = true;
    }
    return m_stopped;
}

// Renders the members the tables know, in the tables' order, then lists
// the rest in the reply's order (unless another walk over the same
// object lists them).
void Renderer::Walk(const RdapJson& object, const Scope& scope, Tables tables, Rest rest) {
    // The members a handler rendered, by where they are: a member spelt
    // with other case than the table's is the one found for it.
    if (CheckStop()) {
        return;
    }
    std::vector<const RdapJson*> placed;
    std::vector<const RdapJson*> misshapen;
    for (const std::span<const MemberHandler> table : tables) {
        for (const MemberHandler& entry : table) {
            const RdapJson* value = Member(object, entry.member);
            if (value == nullptr) {
                continue;
            }
            if (CheckStop()) {
                return;
            }
            const std::string path = MemberPath(scope.path, entry.member);
            if ((this->*entry.handler)(MemberView{object, *value, path, scope, entry.label})) {
                placed.push_back(value);
            } else {
                misshapen.push_back(value);
            }
        }
    }
    if (rest == Rest::LeftToAnotherWalk) {
        return;
    }
    const auto contains = [](const std::vector<const RdapJson*>& list, const RdapJson* value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    };
    for (const auto& [key, value] : object.items()) {
        if (!contains(placed, &value) || contains(misshapen, &value)) {
            m_out.Other(MemberPath(scope.path, key), value);
        }
    }
}

// Members shown by their presence elsewhere, or not at all: the class is
// in the noun, conformance and language tell a reader nothing.
bool Renderer::Silent(const MemberView& m) {
    return m.value.is_string();
}
// Protocol plumbing, in whatever shape a server sends it.
bool Renderer::Conformance(const MemberView& /*m*/) {
    return true;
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
    const bool eppRegistry = m_eppStatus && KindRowOf(m.object).statuses != StatusSource::OfNumbers;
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
    if (name != nullptr && handle != nullptr && EqualsIgnoringAsciiCase(*name, *handle)) {
        return true;
    }
    return Scalar(m);
}

bool Renderer::SearchResults(const MemberView& m) {
    return EachObject(m.value, m.path, [&](const RdapJson& item, const std::string& path) {
        m_out.BeginBlock();
        const Scope scope = ScopeOf(item, path);
        WalkAll(item, scope);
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
    Walk(m.value, ObjectScope(std::string(m.label), m.path),
         {KeyFactsOf(RdapKind::Other), kObjectRest});
    m_out.EndBlock();
    return true;
}

// A history of the object (APNIC's "records"): each entry its dates, then
// the object as it stood, in a block of its own.
bool Renderer::Records(const MemberView& m) {
    return EachObject(m.value, m.path, [&](const RdapJson& record, const std::string& path) {
        m_out.BeginBlock();
        const std::string* from = StringMember(record, "applicableFrom");
        const std::string* until = StringMember(record, "applicableUntil");
        std::string line = "History Entry:";
        if (from != nullptr) {
            line += " from " + ShownRdapDate(*from);
        }
        line += until != nullptr ? " until " + ShownRdapDate(*until) : std::string(" (current)");
        m_out.Line(std::move(line));
        const RdapJson* content = Member(record, "content");
        if (content != nullptr && content->is_object()) {
            const Scope scope = ScopeOf(*content, MemberPath(path, "content"));
            WalkAll(*content, scope);
        }
        for (const auto& [key, member] : record.items()) {
            const bool shown = key == "applicableFrom" || key == "applicableUntil"
                                   ? member.is_string()
                                   : key == "content" && member.is_object();
            if (!shown) {
                m_out.Other(MemberPath(path, key), member);
            }
        }
        m_out.EndBlock();
    });
}

}  // namespace rdaprender

RdapRendering RenderRdapReplyUnlessStopped(std::string_view body,
                                           const std::function<bool()>& isStopped) {
    RdapRendering rendering;
    try {
        const std::optional<RdapJson> root = ParseRdapJson(body);
        if (!root || !root->is_object()) {
            rendering.end = RdapRenderEnd::NotRdap;
            return rendering;
        }
        rdaprender::Renderer renderer(RdapLineBudget(body.size()), isStopped);
        rendering.reply = renderer.Render(*root);
        if (renderer.Stopped()) {
            rendering.end = RdapRenderEnd::Stopped;
            rendering.reply = RdapReply();
        }
    } catch (const std::bad_alloc&) {
        // The caps keep real and hostile replies far from this; a machine
        // short of memory ends the one reply, not the program.
        rendering.end = RdapRenderEnd::TooLarge;
        rendering.reply = RdapReply();
    } catch (const std::length_error&) {
        rendering.end = RdapRenderEnd::TooLarge;
        rendering.reply = RdapReply();
    }
    return rendering;
}

std::optional<RdapReply> RenderRdapReply(std::string_view body) {
    RdapRendering rendering = RenderRdapReplyUnlessStopped(body, {});
    if (rendering.end != RdapRenderEnd::Shown) {
        return std::nullopt;
    }
    return std::move(rendering.reply);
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
