/*
 * Finds the URL of the registrar's own record in a parsed RDAP reply. The links of the reply
 * itself are tried first, then those of its entities with the registrar role, and the first link
 * that both matches and gives a usable target wins. Targets are http or https URLs; a relative one
 * is resolved against the link's own "value" member. Members that are absent or of the wrong type
 * are passed over, so a malformed reply ends in nullopt rather than a JSON type error.
 */
#include "whois/RdapLinks.h"

#include "whois/AsciiText.h"

namespace {

// The pointer refers into the object itself, so it is good only while that JSON value lives
// unchanged. The is_string test must come first, since get_ref throws on another type.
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
    for (const std::string_view scheme :
         {std::string_view("https://"), std::string_view("http://")}) {
        if (url.size() > scheme.size() &&
            EqualsIgnoringAsciiCase(url.substr(0, scheme.size()), scheme)) {
            return scheme.size() - 2;
        }
    }
    return 0;
}

// RFC 3986 reference resolution for the forms servers use: network-path,
// absolute-path and relative-path references. Dot segments are kept as the
// server wrote them; the server that answers resolves them.
std::string Resolve(std::string_view base, std::string_view reference, std::size_t schemeLength) {
    const std::string_view scheme = base.substr(0, schemeLength);  // "https:"
    if (reference.starts_with("//")) {
        return std::string(scheme) + std::string(reference);
    }
    const std::size_t authorityStart = schemeLength + 2;
    // The search starts after the "//", whose slashes would otherwise be taken for the start of
    // the path.
    std::size_t pathStart = base.find_first_of("/?#", authorityStart);
    if (pathStart == std::string_view::npos) {
        pathStart = base.size();
    }
    const std::string_view origin = base.substr(0, pathStart);
    if (reference.starts_with("/")) {
        return std::string(origin) + std::string(reference);
    }
    std::string_view path = base.substr(pathStart);
    // The query and fragment go before the last slash is sought, as a slash inside them is no part
    // of the path.
    path = path.substr(0, path.find_first_of("?#"));
    const std::size_t lastSlash = path.rfind('/');
    const std::string_view directory =
        lastSlash == std::string_view::npos ? std::string_view("/") : path.substr(0, lastSlash + 1);
    return std::string(origin) + std::string(directory) + std::string(reference);
}

// Both members are required and compared whole, ignoring case; a link without a "type" is passed
// over even when its "rel" fits.
bool IsRegistrarRecordLink(const RdapJson& link) {
    const std::string* rel = StringMember(link, "rel");
    const std::string* type = StringMember(link, "type");
    return rel != nullptr && type != nullptr && EqualsIgnoringAsciiCase(*rel, "related") &&
           EqualsIgnoringAsciiCase(*type, "application/rdap+json");
}

std::optional<std::string> FirstRegistrarRecordLink(const RdapJson& object) {
    const auto links = object.find("links");
    if (links == object.end() || !links->is_array()) {
        return std::nullopt;
    }
    for (const RdapJson& link : *links) {
        if (IsRegistrarRecordLink(link)) {
            // A matching link without a usable target does not end the search; a later one may
            // still serve.
            if (std::optional<std::string> target = AbsoluteLinkTarget(link)) {
                return target;
            }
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

}  // namespace

std::optional<std::string> AbsoluteLinkTarget(const RdapJson& link) {
    const std::string* href = StringMember(link, "href");
    if (href == nullptr || href->empty()) {
        return std::nullopt;
    }
    if (HttpSchemeLength(*href) != 0) {
        return *href;
    }
    // Any other scheme ("mailto:", "ftp:") is not a record we can fetch.
    const std::size_t colon = href->find(':');
    // A colon marks a scheme only when no "/", "?" or "#" stands before it: "mailto:x" is refused,
    // while "a/b:c" stays a relative reference. When none of the three occurs, npos is greater
    // than any colon position, so the test still holds.
    if (colon != std::string::npos && href->find_first_of("/?#") > colon) {
        return std::nullopt;
    }
    const std::string* value = StringMember(link, "value");
    if (value == nullptr) {
        return std::nullopt;
    }
    // The base must itself be an absolute http or https URL, because Resolve relies on a non-zero
    // scheme length followed by "//".
    const std::size_t schemeLength = HttpSchemeLength(*value);
    if (schemeLength == 0) {
        return std::nullopt;
    }
    return Resolve(*value, *href, schemeLength);
}

std::optional<std::string> RegistrarRecordUrl(const RdapJson& reply) {
    if (!reply.is_object()) {
        return std::nullopt;
    }
    if (std::optional<std::string> url = FirstRegistrarRecordLink(reply)) {
        return url;
    }
    const auto entities = reply.find("entities");
    if (entities == reply.end() || !entities->is_array()) {
        return std::nullopt;
    }
    // Entities are tried in the order of the reply, and only at this level: entities nested inside
    // them are not searched. HasRole expects an object, hence the test before it.
    for (const RdapJson& entity : *entities) {
        if (entity.is_object() && HasRole(entity, "registrar")) {
            if (std::optional<std::string> url = FirstRegistrarRecordLink(entity)) {
                return url;
            }
        }
    }
    return std::nullopt;
}
