// The walk over an RDAP object's members: the members a table of handlers
// places are rendered in the table's order, each by its handler, and the
// rest are listed at the end by name. The walker holds only the lines
// being laid out and whether to stop; what each object shows is its kind's
// tables (RdapMemberOrder.cpp) and the handlers' (RdapHandlers.h).
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "whois/rdap/RdapJson.h"
#include "whois/rdap/RdapLines.h"
#include "whois/rdap/RdapReply.h"
#include "whois/rdap/RdapScope.h"

namespace rdaprender {

// One member as a handler sees it.
struct MemberView {
    const RdapJson& object;  // the object it belongs to
    const RdapJson& value;
    const std::string& path;
    const Scope& scope;
    std::string_view label;  // for handlers of plain values
};

class Walker;
// Renders the member's lines; false when the member is of a shape the
// handler does not read, and it is listed at the end.
using Handler = bool (*)(Walker&, const MemberView&);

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

using Tables = std::initializer_list<std::span<const MemberHandler>>;

// Whether a walk lists the members its tables do not place, or leaves them
// to a later walk over the same object.
enum class Rest { Listed, LeftToAnotherWalk };

// Whose words the statuses of a reply's objects are (RdapKinds.h): a
// domain registry's reply, or a search of domains or name servers, speaks
// EPP.
enum class ReplyStatuses { Epp, Plain };

class Walker {
  public:
    // The lines of one reply may take maxBytes; isStopped, when set, is
    // asked between the members of every object.
    Walker(std::size_t maxBytes, std::function<bool()> isStopped, ReplyStatuses statuses)
        : m_out(kMaxRdapLines, maxBytes), m_isStopped(std::move(isStopped)), m_statuses(statuses) {}

    void Walk(const RdapJson& object, const Scope& scope, Tables tables, Rest rest = Rest::Listed);

    RdapLines& Out() { return m_out; }
    ReplyStatuses Statuses() const { return m_statuses; }
    // Whether the walk ended early because isStopped said so.
    bool Stopped() const { return m_stopped; }
    std::vector<std::string> Finish() && { return std::move(m_out).Finish(); }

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

  private:
    bool CheckStop();

    RdapLines m_out;
    std::function<bool()> m_isStopped;
    bool m_stopped = false;
    ReplyStatuses m_statuses;
};

}  // namespace rdaprender
