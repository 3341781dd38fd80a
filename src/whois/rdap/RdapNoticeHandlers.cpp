// What any object may carry: its dates, links, remarks and notices, and the
// words of an error.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "whois/AsciiText.h"
#include "whois/rdap/RdapClock.h"
#include "whois/rdap/RdapDate.h"
#include "whois/rdap/RdapHandlers.h"
#include "whois/rdap/RdapKeyShares.h"
#include "whois/rdap/RdapLabels.h"
#include "whois/rdap/RdapLinks.h"
#include "whois/rdap/RdapModel.h"

namespace {

bool IsRel(const rdaprender::LinkFacts& link, std::string_view rel) {
    return link.rel && EqualsIgnoringAsciiCase(*link.rel, rel);
}

}  // namespace

namespace rdaprender {

namespace {

// The event's line from its facts; its other members listed.
void Event(Walker& w, const EventFacts& facts, const RdapJson& event, const std::string& path,
           const Scope& scope, std::string_view note);
// Skip(remark): whether a remark was shown whole among the key facts.
template <typename Skip>
bool RemarkBlocks(Walker& w, const MemberView& m, std::string_view kind, Skip skip);
void Remark(Walker& w, const RdapJson& remark, const std::string& path, const Scope& scope,
            std::string_view kind);
bool Descriptions(Walker& w, const RdapJson& value, const std::string& path);

}  // namespace

// The key dates first, the others after them in the reply's order; the
// time of the server's database at the end of the record.
bool Events(Walker& w, const MemberView& m) {
    if (!m.value.is_array()) {
        return false;
    }
    struct Ranked {
        std::size_t rank;
        std::size_t index;
        EventFacts facts;
    };
    std::vector<Ranked> order;
    for (std::size_t i = 0; i < m.value.size(); ++i) {
        if (std::optional<EventFacts> event = ReadEvent(m.value[i])) {
            const std::size_t rank = EventRank(event->action);
            order.push_back(Ranked{rank, i, std::move(*event)});
        } else {
            w.Out().Other(MemberPath(m.path, i), m.value[i]);
        }
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const Ranked& a, const Ranked& b) { return a.rank < b.rank; });
    for (const Ranked& event : order) {
        Event(w, event.facts, m.value[event.index], MemberPath(m.path, event.index), m.scope,
              m.label);
    }
    return true;
}

namespace {
void Event(Walker& w, const EventFacts& facts, const RdapJson& event, const std::string& path,
           const Scope& scope, std::string_view note) {
    const std::string& action = facts.action;
    const std::string& date = facts.date;
    // The time a contact's or a name server's row was last written says
    // nothing of it, and its sentence-like label reads glued to the noun.
    const std::string label = scope.topLevel || !IsDatabaseUpdate(action)
                                  ? EventLabel(action)
                                  : std::string(rdaplabel::kDatabaseUpdated);
    std::string line = Join(scope.plainNoun, label) + ": " + ShownRdapDate(date);
    // How long it has left, by this machine's clock. The registrar's own
    // date for the domain counts too; an entity's "registrar expiration"
    // is its accreditation's, not the domain's. Without its zone a date is
    // hours either way of what it says: too unsure to count.
    const bool expiry =
        IsExpiration(action) || (scope.kind != RdapKind::Entity && IsRegistrarExpiration(action));
    if (expiry && facts.hasZone) {
        if (const std::optional<std::int64_t> expires = ParseRdapDate(date)) {
            line += " (" + ExpiryNote(*expires, RdapNow()) + ")";
        }
    }
    if (facts.actor) {
        line += " by " + *facts.actor;
    }
    if (!note.empty()) {
        line += " ";
        line += note;
    }
    if (scope.topLevel && IsDatabaseUpdate(action)) {
        w.Out().Closing(std::move(line));
    } else {
        w.Out().Line(std::move(line));
    }
    for (const auto& [key, member] : event.items()) {
        if (key == "eventAction" || key == "eventDate" ||
            (key == "eventActor" && member.is_string())) {
            continue;
        }
        if (key != "links" ||
            !LinkLines(w, member, MemberPath(path, key), scope.plainNoun, LinksShown::Related)) {
            w.Out().Other(MemberPath(path, key), member);
        }
    }
}
}  // namespace

// An object's own links: only those to related records help a reader;
// its self link and the alternate forms are noise.
bool Links(Walker& w, const MemberView& m) {
    if (m.scope.topLevel) {
        w.Out().EndBlock();  // a block of their own, if any is shown
    }
    return LinkLines(w, m.value, m.path, m.scope.plainNoun, LinksShown::Related);
}

// One line per link: "Link (rel): target - title". A link with no target
// we can show is listed at the end.
bool LinkLines(Walker& w, const RdapJson& value, const std::string& path, const std::string& noun,
               LinksShown shown) {
    if (!value.is_array()) {
        return false;
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::optional<LinkFacts> link = ReadLink(value[i]);
        if (!link) {
            w.Out().Other(MemberPath(path, i), value[i]);
            continue;
        }
        if (IsRel(*link, "self") || (shown == LinksShown::Related && !IsRel(*link, "related"))) {
            continue;
        }
        const std::optional<std::string> target = AbsoluteLinkTarget(value[i]);
        std::string line = Join(noun, rdaplabel::kLink);
        if (link->rel) {
            line += " (" + *link->rel + ")";
        }
        line += ": " + (target ? OneLine(*target) : link->href);
        if (link->title) {
            line += " - " + *link->title;
        }
        w.Out().Line(std::move(line));
    }
    return true;
}

// An abuse contact's remarks of one line are shown whole among the key
// facts, and not again.
bool Remarks(Walker& w, const MemberView& m) {
    const bool abuseContact = (m.scope.shares & kAbuseContact) != 0;
    return RemarkBlocks(w, m, rdaplabel::kRemark, [&](const RdapJson& remark) {
        return abuseContact && RemarkShownWhole(remark);
    });
}
bool Notices(Walker& w, const MemberView& m) {
    return RemarkBlocks(w, m, rdaplabel::kNotice, [](const RdapJson&) { return false; });
}

namespace {
template <typename Skip>
bool RemarkBlocks(Walker& w, const MemberView& m, std::string_view kind, Skip skip) {
    // One notice sent as an object instead of a list of them.
    if (m.value.is_object()) {
        if (m.scope.topLevel) {
            w.Out().BeginBlock();
        }
        Remark(w, m.value, m.path, m.scope, kind);
        if (m.scope.topLevel) {
            w.Out().EndBlock();
        }
        return true;
    }
    return w.EachObject(m.value, m.path, [&](const RdapJson& remark, const std::string& path) {
        if (skip(remark)) {
            return;  // in full among the key facts
        }
        if (m.scope.topLevel) {
            w.Out().BeginBlock();
        }
        Remark(w, remark, path, m.scope, kind);
        if (m.scope.topLevel) {
            w.Out().EndBlock();
        }
    });
}
}  // namespace

namespace {
void Remark(Walker& w, const RdapJson& remark, const std::string& path, const Scope& scope,
            std::string_view kind) {
    const std::string* title = StringMember(remark, "title");
    const std::string* type = StringMember(remark, "type");
    // Older servers say "REDACTED FOR PRIVACY" in a remark where they
    // withheld some of an entity's data: the rest of it is still there.
    const std::optional<std::string> redaction =
        title == nullptr ? std::nullopt : RedactionReason(*title);
    const RdapJson* description = Member(remark, "description");
    const bool titled = title != nullptr || type != nullptr;
    std::string heading;
    if (!titled && description != nullptr && description->is_array()) {
        // Words without a title (nic.fr's) read as sentences under the
        // object they belong to, not as a label's value.
    } else if (redaction) {
        std::string reason = *redaction;
        if (type != nullptr) {
            reason += (reason.empty() ? "" : "; ") + OneLine(*type);
        }
        const std::string& noun = scope.plainNoun.empty() ? scope.noun : scope.plainNoun;
        heading = (noun.empty() ? std::string(rdaplabel::kRecord) : noun) +
                  ": some fields redacted" + (reason.empty() ? "" : " (" + reason + ")");
    } else {
        heading = Join(scope.plainNoun, kind) + ":";
        if (title != nullptr) {
            heading += " " + OneLine(*title);
        }
        if (type != nullptr) {
            heading += " [" + OneLine(*type) + "]";
        }
    }
    // A one-word remark ("[contact restricted publication] YES") reads on
    // its title's line, where it has one; so does one line under a type
    // alone ("[registrar name] Registry Operations").
    const std::string* word = titled && !redaction && description != nullptr &&
                                      description->is_array() && description->size() == 1
                                  ? AsString((*description)[0])
                                  : nullptr;
    const bool folded =
        word != nullptr && !word->empty() &&
        word->find_first_of(title == nullptr ? "\r\n" : " \t\r\n") == std::string::npos;
    if (folded) {
        heading += " " + OneLine(*word);
    }
    if (!heading.empty()) {
        w.Out().Line(std::move(heading));
    }
    // The words, then where to read more, whatever the server's order.
    const bool descriptionShown =
        folded ||
        (description != nullptr && Descriptions(w, *description, MemberPath(path, "description")));
    const RdapJson* links = Member(remark, "links");
    const bool linksShown = links != nullptr && LinkLines(w, *links, MemberPath(path, "links"), "",
                                                          LinksShown::AllButSelf);
    for (const auto& [key, member] : remark.items()) {
        const bool shown = (key == "title" || key == "type") ? member.is_string()
                           : key == "description"            ? descriptionShown
                           : key == "links"                  ? linksShown
                                                             : false;
        if (!shown) {
            w.Out().Other(MemberPath(path, key), member);
        }
    }
}
}  // namespace

bool Description(Walker& w, const MemberView& m) {
    return m.scope.topLevel && Descriptions(w, m.value, m.path);
}

namespace {
bool Descriptions(Walker& w, const RdapJson& value, const std::string& path) {
    return w.EachStringRaw(value, path, [&](const std::string& text) {
        // A description may hold several lines of its own.
        std::size_t start = 0;
        for (;;) {
            const std::size_t end = text.find('\n', start);
            std::string piece = text.substr(start, end - start);
            if (!piece.empty() && piece.back() == '\r') {
                piece.pop_back();
            }
            w.Out().Line(OneLine(piece));
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
    });
}
}  // namespace

}  // namespace rdaprender
