// A reply's body parsed and rendered: its root object walked in its
// kind's tables, the caps and the stop signal kept.
#include "whois/rdap/RdapReply.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "whois/AsciiText.h"
#include "whois/rdap/RdapDate.h"
#include "whois/rdap/RdapHandlers.h"
#include "whois/rdap/RdapLabels.h"
#include "whois/rdap/RdapLinks.h"
#include "whois/rdap/RdapWalker.h"

namespace {

// The reply's lines, walked in the root's kind's tables; nullopt when
// isStopped ended the walk.
std::optional<RdapReply> RenderRoot(const RdapJson& root, std::size_t maxBytes,
                                    const std::function<bool()>& isStopped) {
    using namespace rdaprender;
    Scope scope = ScopeOf(root, "");
    const bool epp = KindRowOf(scope.kind).statuses == StatusSource::Epp ||
                     Member(root, "domainSearchResults") != nullptr ||
                     Member(root, "nameserverSearchResults") != nullptr;
    scope.plainNoun.clear();
    scope.topLevel = true;
    Walker walker(maxBytes, isStopped, epp ? ReplyStatuses::Epp : ReplyStatuses::Plain);
    WalkAll(walker, root, scope);
    if (walker.Stopped()) {
        return std::nullopt;
    }
    RdapReply reply;
    reply.lines = std::move(walker).Finish();
    reply.registrarUrl = RegistrarRecordUrl(root);
    reply.domainFacts = ReadDomainFacts(root);
    return reply;
}

}  // namespace

RdapRendering RenderRdapReplyUnlessStopped(std::string_view body,
                                           const std::function<bool()>& isStopped) {
    RdapRendering rendering;
    try {
        const std::optional<RdapJson> root = ParseRdapJson(body);
        if (!root || !root->is_object()) {
            rendering.end = RdapRenderEnd::NotRdap;
            return rendering;
        }
        std::optional<RdapReply> reply = RenderRoot(*root, RdapLineBudget(body.size()), isStopped);
        if (reply) {
            rendering.reply = std::move(*reply);
        } else {
            rendering.end = RdapRenderEnd::Stopped;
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
