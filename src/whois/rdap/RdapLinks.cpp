/*
 * Finds the URL of the registrar's record in a parsed reply and turns link objects into absolute
 * http or https URLs. RegistrarRecordUrl builds a test from the record's own name, and
 * FirstRegistrarLink runs it over the top-level links and then over those of registrar entities. A
 * link's target is resolved before the test sees it, so a relative link is judged by its final
 * path. Nothing is fetched and no state is kept between calls.
 */
#include "whois/rdap/RdapLinks.h"

#include <algorithm>
#include <vector>

#include "platform/core/HttpsUrl.h"
#include "whois/AsciiText.h"

namespace {

// The pointer leads into the JSON tree, so it is valid only while that tree lives unchanged. An
// absent member and one of another type look the same to the caller.
const std::string* StringMember(const RdapJson& object, const char* name) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? &found->get_ref<const std::string&>()
                                                       : nullptr;
}

// The length of "scheme:" for an http or https URL with an authority, else 0.
std::size_t HttpSchemeLength(std::string_view url) {
    // The lengths include the colon, 6 for "https:" and 5 for "http:"; Resolve adds 2 to step over
    // the slashes.
    return IsHttpsUrl(url) ? 6 : IsPlainHttpUrl(url) ? 5 : 0;
}

// RFC 3986 section 5.2.4: "." and ".." segments of a merged path.
std::string RemoveDotSegments(std::string_view path) {
    // For "/a/b/../c" the list grows to a and b, loses b and gains c, which gives "/a/c". A ".."
    // with nothing left to remove is ignored, so the path cannot climb above the root. The empty
    // piece after a final slash is kept as a segment, which is how "/a/b/" holds on to its slash.
    std::vector<std::string_view> kept;
    std::size_t start = 1;  // past the leading '/'
    for (;;) {
        const std::size_t slash = path.find('/', start);
        // At the last segment slash is npos and the count becomes huge; substr clamps it to the
        // rest of the path.
        const std::string_view segment = path.substr(start, slash - start);
        const bool last = slash == std::string_view::npos;
        if (segment == "..") {
            if (!kept.empty()) {
                kept.pop_back();
            }
            if (last) {
                kept.emplace_back();  // "a/.." names the folder: keep its '/'
            }
        } else if (segment == ".") {
            if (last) {
                kept.emplace_back();
            }
        } else {
            kept.push_back(segment);
        }
        if (last) {
            break;
        }
        start = slash + 1;
    }
    std::string result;
    for (const std::string_view segment : kept) {
        result += '/';
        result += segment;
    }
    return result.empty() ? "/" : result;
}

// RFC 3986 reference resolution for the forms servers use: network-path,
// absolute-path and relative-path references.
std::string Resolve(std::string_view base, std::string_view reference, std::size_t schemeLength) {
    const std::string_view scheme = base.substr(0, schemeLength);  // "https:"
    // Tested before the single slash below, which such a reference would match too; its host would
    // then be taken for a path.
    if (reference.starts_with("//")) {
        return std::string(scheme) + std::string(reference);
    }
    const std::size_t authorityStart = schemeLength + 2;
    // A base may end after its host or go straight to a query or fragment; the origin stops there.
    std::size_t pathStart = base.find_first_of("/?#", authorityStart);
    if (pathStart == std::string_view::npos) {
        pathStart = base.size();
    }
    const std::string_view origin = base.substr(0, pathStart);
    // The reference's own query and fragment stay as they are.
    const std::size_t referencePathEnd = std::min(reference.find_first_of("?#"), reference.size());
    const std::string_view referencePath = reference.substr(0, referencePathEnd);
    const std::string_view rest = reference.substr(referencePathEnd);
    if (reference.starts_with("/")) {
        return std::string(origin) + RemoveDotSegments(referencePath) + std::string(rest);
    }
    std::string_view path = base.substr(pathStart);
    path = path.substr(0, path.find_first_of("?#"));
    // With a base path of "/v1/domain/a" and the reference "../entity/7", the directory is
    // "/v1/domain/", the merged path "/v1/domain/../entity/7" and the result "/v1/entity/7".
    const std::size_t lastSlash = path.rfind('/');
    const std::string_view directory =
        lastSlash == std::string_view::npos ? std::string_view("/") : path.substr(0, lastSlash + 1);
    return std::string(origin) +
           RemoveDotSegments(std::string(directory) + std::string(referencePath)) +
           std::string(rest);
}

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// "related", and typed as RDAP (parameters such as "; charset=utf-8" aside)
// or not typed at all: servers leave the type out as often as they add to it.
bool IsRelatedRecord(const RdapJson& link) {
    const std::string* rel = StringMember(link, "rel");
    if (rel == nullptr || !EqualsIgnoringAsciiCase(*rel, "related")) {
        return false;
    }
    if (!link.contains("type")) {
        return true;
    }
    // A type that is there but is not a string rejects the link, unlike a type left out.
    const std::string* type = StringMember(link, "type");
    if (type == nullptr) {
        return false;
    }
    // Without a semicolon find gives npos and the whole type is kept. The trim then takes off a
    // blank left before the semicolon.
    const std::string_view mediaType = std::string_view(*type).substr(0, type->find(';'));
    return EqualsIgnoringAsciiCase(TrimBlanks(mediaType), "application/rdap+json");
}

// The URL's path, without its query and fragment.
std::string_view UrlPath(std::string_view url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) {
        return {};
    }
    const std::size_t pathStart = url.find_first_of("/?#", scheme + 3);
    // A "?" or "#" ahead of any slash means the URL has no path at all.
    if (pathStart == std::string_view::npos || url[pathStart] != '/') {
        return {};
    }
    const std::string_view path = url.substr(pathStart);
    return path.substr(0, path.find_first_of("?#"));
}

// Calls accept with the link and its absolute target, in document order, and stops at the first
// yes. A link without a usable target is skipped before accept is asked.
template <typename Accept>
std::optional<std::string> FirstLink(const RdapJson& object, const Accept& accept) {
    const auto links = object.find("links");
    if (links == object.end() || !links->is_array()) {
        return std::nullopt;
    }
    for (const RdapJson& link : *links) {
        if (!link.is_object()) {
            continue;
        }
        if (std::optional<std::string> target = AbsoluteLinkTarget(link);
            target && accept(link, *target)) {
            return target;
        }
    }
    return std::nullopt;
}

bool HasRole(const RdapJson& entity, std::string_view role) {
    const auto roles = entity.find("roles");
    if (roles == entity.end() || !roles->is_array()) {
        return false;
    }
    for (const RdapJson& item : *roles) {
        if (item.is_string() && EqualsIgnoringAsciiCase(item.get_ref<const std::string&>(), role)) {
            return true;
        }
    }
    return false;
}

// A URL goes into a request line as it stands: spaces and control
// characters would break it.
bool HasNoBlanks(std::string_view url) {
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20u || byte == 0x7Fu;
    });
}

std::optional<std::string> AbsoluteTarget(const RdapJson& link) {
    const std::string* href = StringMember(link, "href");
    if (href == nullptr || href->empty()) {
        return std::nullopt;
    }
    if (HttpSchemeLength(*href) != 0) {
        return *href;
    }
    // Any other scheme ("mailto:", "ftp:") is not a record we can fetch.
    const std::size_t colon = href->find(':');
    // A colon ahead of any "/", "?" or "#" ends a scheme, so "mailto:a" is refused, while in
    // "a/b:c" the slash comes first and the href counts as relative. When none of the three
    // occurs, find_first_of gives npos, which is greater than any colon position.
    if (colon != std::string::npos && href->find_first_of("/?#") > colon) {
        return std::nullopt;
    }
    const std::string* value = StringMember(link, "value");
    if (value == nullptr) {
        return std::nullopt;
    }
    const std::size_t schemeLength = HttpSchemeLength(*value);
    if (schemeLength == 0) {
        return std::nullopt;
    }
    return Resolve(*value, *href, schemeLength);
}

}  // namespace

std::optional<std::string> AbsoluteLinkTarget(const RdapJson& link) {
    std::optional<std::string> target = AbsoluteTarget(link);
    // Checked on the finished URL, because a blank can come from the href or from the part of
    // "value" it was joined to.
    if (target && !HasNoBlanks(*target)) {
        return std::nullopt;
    }
    return target;
}

namespace {

template <typename Accept>
std::optional<std::string> FirstRegistrarLink(const RdapJson& reply, const Accept& accept) {
    if (!reply.is_object()) {
        return std::nullopt;
    }
    if (std::optional<std::string> url = FirstLink(reply, accept)) {
        return url;
    }
    const auto entities = reply.find("entities");
    if (entities == reply.end() || !entities->is_array()) {
        return std::nullopt;
    }
    // Reached only when no top-level link was accepted. Just the entities directly in the reply
    // are searched, not those nested inside them.
    for (const RdapJson& entity : *entities) {
        if (entity.is_object() && HasRole(entity, "registrar")) {
            if (std::optional<std::string> url = FirstLink(entity, accept)) {
                return url;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> RegistrarRecordUrl(const RdapJson& reply) {
    const std::string* name = StringMember(reply, "ldhName");
    if (name == nullptr || name->empty()) {
        return std::nullopt;
    }
    std::string_view domain = *name;
    if (domain.back() == '.') {
        domain.remove_suffix(1);
    }
    // A name of "example.com." gives the tail "/domain/example.com", which fits the path
    // "/v1/domain/EXAMPLE.COM" whatever query follows it. The leading slash matters: without it
    // "/subdomain/example.com" would fit too.
    const std::string tail = "/domain/" + std::string(domain);
    return FirstRegistrarLink(reply, [&tail](const RdapJson& link, const std::string& target) {
        return IsRelatedRecord(link) && EndsWithIgnoringAsciiCase(UrlPath(target), tail);
    });
}
