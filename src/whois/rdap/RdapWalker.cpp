#include "whois/rdap/RdapWalker.h"

#include <algorithm>
#include <vector>

namespace rdaprender {

bool Walker::CheckStop() {
    if (!m_stopped && m_isStopped && m_isStopped()) {
        m_stopped = true;
    }
    return m_stopped;
}

// Renders the members the tables know, in the tables' order, then lists
// the rest in the reply's order (unless another walk over the same
// object lists them).
void Walker::Walk(const RdapJson& object, const Scope& scope, Tables tables, Rest rest) {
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
            if (entry.handler(*this, MemberView{object, *value, path, scope, entry.label})) {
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

}  // namespace rdaprender
