// The renderer behind RenderRdapReply, shared by the files that render one
// kind of member each: a walker goes over an object's members in the order a
// table of handlers gives, and each handler renders its member's lines.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "whois/rdap/RdapJson.h"
#include "whois/rdap/RdapKinds.h"
#include "whois/rdap/RdapLines.h"
#include "whois/rdap/RdapModel.h"
#include "whois/rdap/RdapReply.h"
#include "whois/rdap/RdapScope.h"
#include "whois/rdap/RdapVcard.h"

namespace rdaprender {

// One member as a handler sees it.
struct MemberView {
    const RdapJson& object;  // the object it belongs to
    const RdapJson& value;
    const std::string& path;
    const Scope& scope;
    std::string_view label;  // for handlers of plain values
};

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
    // The lines of one reply may take maxBytes; isStopped, when set, is
    // asked between the members of every object.
    Renderer(std::size_t maxBytes, std::function<bool()> isStopped)
        : m_out(kMaxRdapLines, maxBytes), m_isStopped(std::move(isStopped)) {}

    RdapReply Render(const RdapJson& root);
    // Whether the render ended early because isStopped said so.
    bool Stopped() const { return m_stopped; }

  private:
    // The orders of the lines: after the key facts of domains, name servers,
    // networks, autonomous system numbers and errors; entities
    // (RdapMemberOrder.cpp).
    static const std::array<std::pair<KeyFact, MemberHandler>, 31> kKeyFactHandlers;
    static const std::array<MemberHandler, 18> kObjectRest;
    // The key facts of an object of the kind, as its row in the kinds
    // table orders them.
    static std::span<const MemberHandler> KeyFactsOf(RdapKind kind);
    static const std::array<MemberHandler, 3> kNameServerKeyFacts;
    static const std::array<MemberHandler, 4> kEntitySummary;
    static const std::array<MemberHandler, 5> kRegistrarSummary;
    static const std::array<MemberHandler, 3> kHolderSummary;
    static const std::array<MemberHandler, 2> kEntityShownBefore;
    static const std::array<MemberHandler, 21> kEntityDetails;
    static const std::array<MemberHandler, 1> kAbuseSummary;

    using Tables = std::initializer_list<std::span<const MemberHandler>>;

    // Whether a walk lists the members its tables do not place, or leaves
    // them to a later walk over the same object.
    enum class Rest { Listed, LeftToAnotherWalk };
    void Walk(const RdapJson& object, const Scope& scope, Tables tables, Rest rest = Rest::Listed);
    // The walk over every member of an object, in its kind's tables.
    void WalkAll(const RdapJson& object, const Scope& scope);
    bool CheckStop();

    // Any object (RdapReply.cpp).
    bool Silent(const MemberView& m);
    bool Conformance(const MemberView& m);
    bool Scalar(const MemberView& m);
    bool PlainScalar(const MemberView& m);
    bool TopLevelScalar(const MemberView& m);
    bool Status(const MemberView& m);
    bool Handle(const MemberView& m);
    bool SearchResults(const MemberView& m);
    bool ExtensionObject(const MemberView& m);
    bool Records(const MemberView& m);

    // Domains and name servers (RdapDomainHandlers.cpp).
    bool LdhName(const MemberView& m);
    bool UnicodeName(const MemberView& m);
    bool NameserverNames(const MemberView& m);
    bool NameserverDetails(const MemberView& m);
    bool SecureDns(const MemberView& m);
    bool KeyRecords(const RdapJson& value, const std::string& path, const std::string& label,
                    const std::array<const char*, 4>& fields);
    bool IpAddresses(const MemberView& m);

    // IP networks and autonomous system numbers (RdapNetworkHandlers.cpp).
    bool StartAddress(const MemberView& m);
    bool EndAddress(const MemberView& m);
    bool AutnumRange(const MemberView& m);
    bool AutnumEnd(const MemberView& m);
    bool Cidrs(const MemberView& m);
    bool OriginAutnums(const MemberView& m);
    bool Network(const MemberView& m);

    // Dates, links, remarks, notices, an error's words (RdapNoticeHandlers.cpp).
    bool Events(const MemberView& m);
    void Event(const RdapJson& event, const std::string& path, const Scope& scope,
               std::string_view note);
    bool Links(const MemberView& m);
    // Which links a list shows: an object's own, only those to related
    // records; a remark's, every one but to itself.
    enum class LinksShown { Related, AllButSelf };
    bool LinkLines(const RdapJson& value, const std::string& path, const std::string& noun,
                   LinksShown shown);
    bool Remarks(const MemberView& m);
    bool Notices(const MemberView& m);
    // Skip(remark): whether a remark was shown whole among the key facts.
    template <typename Skip>
    bool RemarkBlocks(const MemberView& m, std::string_view kind, Skip skip);
    void Remark(const RdapJson& remark, const std::string& path, const Scope& scope,
                std::string_view kind);
    bool Description(const MemberView& m);
    bool Descriptions(const RdapJson& value, const std::string& path);

    // Entities and redactions (RdapEntityHandlers.cpp).
    bool Roles(const MemberView& m);
    bool ShownBefore(const MemberView& m);
    bool ResourceHolder(const MemberView& m);
    bool AbuseContact(const MemberView& m);
    bool Registrar(const MemberView& m);
    bool DomainHolder(const MemberView& m);
    void Registrars(const MemberView& m);
    // kindPart: kVcardKind where the holder's kind is among the key facts.
    void Holder(const MemberView& m, unsigned kindPart);
    void HolderRedactions(const RdapJson& object);
    void AbuseRemarks(const RdapJson& abuse, const Scope& scope);
    bool NestedAbuseEntities(const MemberView& m);
    bool Contacts(const MemberView& m);
    bool OwnNetworks(const MemberView& m);
    bool OwnAutnums(const MemberView& m);
    bool OwnResources(const MemberView& m, RdapKind kind);
    void Summarize(const RdapJson& entity, const Scope& scope, unsigned vcardParts,
                   std::span<const MemberHandler> table);
    void ShowEntity(const RdapJson& entity, const Scope& scope);
    bool VcardSummary(const MemberView& m);
    bool VcardRest(const MemberView& m);
    bool HandleAsName(const MemberView& m);
    bool EntityHandle(const MemberView& m);
    bool ContactFormSummary(const MemberView& m);
    bool ContactFormRest(const MemberView& m);
    bool AboutLinks(const MemberView& m);
    bool PublicIds(const MemberView& m);
    bool PublicIdsRest(const MemberView& m);
    bool Redactions(const MemberView& m);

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

    RdapLines m_out;
    std::function<bool()> m_isStopped;
    bool m_stopped = false;
    // The reply comes from a domain registry, whose statuses are EPP's.
    bool m_eppStatus = false;
};

}  // namespace rdaprender
