#include "whois/Referral.h"

#include <algorithm>
#include <array>

namespace {

// The root service names the registry's server after "whois:" and eight
// blanks; older thin registries wrote "Whois Server: "; the com/net registry
// has written "Registrar WHOIS Server: " since 2017. The third is sought only
// when neither of the first two stands in the reply, so a reply holding an
// older marker keeps its meaning.
constexpr std::array<std::string_view, 3> kMarkers = {
    "whois:        ",
    "Whois Server: ",
    "Registrar WHOIS Server: ",
};

bool IsHostNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
}

// The host text of a referral line: up to the line feed (or the end of the
// text when the line has none), without the carriage return, blanks and tabs
// that servers leave at the end of a line.
std::string_view HostText(std::string_view afterMarker) {
    std::string_view host = afterMarker.substr(0, afterMarker.find('\n'));
    const std::size_t last = host.find_last_not_of("\r \t");
    return last == std::string_view::npos ? std::string_view() : host.substr(0, last + 1);
}

}  // namespace

std::optional<std::string_view> FindReferralHost(std::string_view replyText) {
    for (const std::string_view marker : kMarkers) {
        const std::size_t at = replyText.find(marker);
        if (at == std::string_view::npos) {
            continue;
        }
        const std::string_view host = HostText(replyText.substr(at + marker.size()));
        if (host.empty() || host.size() > kMaxReferralHostLength ||
            !std::all_of(host.begin(), host.end(), IsHostNameByte)) {
            return std::nullopt;
        }
        return host;
    }
    return std::nullopt;
}
