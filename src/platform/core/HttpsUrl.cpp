/*
 * Splits URLs by plain text search, and both scheme tests accept a URL only when HostOfUrl finds a
 * host in it.
 */
#include "platform/core/HttpsUrl.h"

#include "platform/core/AsciiCase.h"

namespace {

bool HasSchemeAndHost(std::string_view url, std::string_view scheme) {
    return StartsWithIgnoringAsciiCase(url, scheme) && !HostOfUrl(url).empty();
}

}  // namespace

bool IsHttpsUrl(std::string_view url) {
    return HasSchemeAndHost(url, "https://");
}

bool IsPlainHttpUrl(std::string_view url) {
    return HasSchemeAndHost(url, "http://");
}

std::string HostOfUrl(std::string_view url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) {
        return {};
    }
    std::string_view authority = url.substr(scheme + 3);
    // Cut before the search for "@", so that one in a path or query does not pass for the end of
    // the user part.
    authority = authority.substr(0, authority.find_first_of("/?#"));
    const std::size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    if (authority.starts_with("[")) {
        const std::size_t close = authority.find(']');
        // For "[::1]:443" close is 4, so 3 characters from index 1 give "::1"; without a "]"
        // everything after the "[" is taken.
        return std::string(
            authority.substr(1, close == std::string_view::npos ? close : close - 1));
    }
    return std::string(authority.substr(0, authority.find(':')));
}
