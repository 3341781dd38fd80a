/*
 * Finds a URL's scheme and host by searching the text, with no decoding or validation. The scheme
 * tests rely on the same host reader, so a URL whose host comes out empty fails them.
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

namespace {

// The delimiters are ASCII, so narrow and wide text read alike.
template <typename Char>
std::basic_string<Char> HostOfAnyUrl(std::basic_string_view<Char> url) {
    using View = std::basic_string_view<Char>;
    constexpr Char kSchemeEnd[] = {':', '/', '/', 0};
    constexpr Char kAuthorityEnd[] = {'/', '?', '#', 0};
    const std::size_t scheme = url.find(kSchemeEnd);
    if (scheme == View::npos) {
        return {};
    }
    View authority = url.substr(scheme + 3);
    // Cut before the searches below, so that an "@" or ":" in a path or query is not mistaken for
    // the authority's.
    authority = authority.substr(0, authority.find_first_of(kAuthorityEnd));
    const std::size_t at = authority.rfind(Char('@'));
    if (at != View::npos) {
        authority.remove_prefix(at + 1);
    }
    if (!authority.empty() && authority.front() == Char('[')) {
        const std::size_t close = authority.find(Char(']'));
        // For "[::1]:443" close is 4, giving the three characters "::1"; without "]" the rest is
        // kept.
        return std::basic_string<Char>(
            authority.substr(1, close == View::npos ? close : close - 1));
    }
    return std::basic_string<Char>(authority.substr(0, authority.find(Char(':'))));
}

}  // namespace

std::string HostOfUrl(std::string_view url) {
    return HostOfAnyUrl(url);
}

std::wstring HostOfUrl(std::wstring_view url) {
    return HostOfAnyUrl(url);
}
