/*
 * Parses a bootstrap registry's JSON into a flat list of label and URL pairs and answers queries
 * from it. Parse writes one entry per label, repeating the service's URL, so each lookup is a
 * plain scan. The same label text is read as a domain suffix, an address prefix or a number range,
 * depending on the lookup called. The most specific match wins, and on a tie the earlier entry
 * stays.
 */
#include "whois/rdap/RdapBootstrap.h"

#include <utility>

#include "platform/core/HttpsUrl.h"
#include "whois/AsciiText.h"
#include "whois/rdap/RdapJson.h"

namespace {

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = ToAsciiLower(c);
    }
    return lower;
}

std::string_view WithoutTrailingDot(std::string_view name) {
    if (!name.empty() && name.back() == '.') {
        name.remove_suffix(1);
    }
    return name;
}

// The service's https URL, else its http one; nullopt when it lists neither.
std::optional<std::string> PreferredUrl(const RdapJson& urls) {
    std::optional<std::string> http;
    // The first https URL ends the search; until then the first http one is kept as the fallback,
    // whatever their order.
    for (const RdapJson& url : urls) {
        const std::string& text = url.get_ref<const std::string&>();
        if (IsHttpsUrl(text)) {
            return text;
        }
        if (!http && IsPlainHttpUrl(text)) {
            http = text;
        }
    }
    return http;
}

// Checked before get_ref is used, which needs a string element. An empty array passes and simply
// yields no URL or no entry.
bool IsArrayOfStrings(const RdapJson& value) {
    if (!value.is_array()) {
        return false;
    }
    for (const RdapJson& item : value) {
        if (!item.is_string()) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<RdapBootstrap> RdapBootstrap::Parse(std::string_view json) {
    const std::optional<RdapJson> root = ParseRdapJson(json);
    if (!root || !root->is_object()) {
        return std::nullopt;
    }
    const auto services = root->find("services");
    if (services == root->end() || !services->is_array()) {
        return std::nullopt;
    }
    RdapBootstrap bootstrap;
    for (const RdapJson& service : *services) {
        // [ [labels...], [urls...] ]; a third member is reserved for later use.
        if (!service.is_array() || service.size() < 2 || !IsArrayOfStrings(service[0]) ||
            !IsArrayOfStrings(service[1])) {
            continue;
        }
        std::optional<std::string> url = PreferredUrl(service[1]);
        if (!url) {
            continue;
        }
        if (url->back() != '/') {
            *url += '/';
        }
        // Labels are normalised just as FindBaseUrl normalises the name, so the comparison there
        // can be byte for byte.
        for (const RdapJson& labels : service[0]) {
            bootstrap.m_entries.push_back(
                Entry{LowerAscii(WithoutTrailingDot(labels.get_ref<const std::string&>())), *url});
        }
    }
    // Nothing usable is no registry: kept for the run, it would answer every
    // lookup with "no service".
    if (bootstrap.m_entries.empty()) {
        return std::nullopt;
    }
    return bootstrap;
}

std::optional<std::string> RdapBootstrap::FindBaseUrl(std::string_view domain) const {
    const std::string name = LowerAscii(WithoutTrailingDot(domain));
    if (name.empty()) {
        return std::nullopt;
    }
    const Entry* best = nullptr;
    for (const Entry& entry : m_entries) {
        // A suffix counts only at a label boundary: for "co.uk", "example.co.uk" matches, but
        // "notco.uk" has a 't' where the dot must be. Empty labels match every name and lose to
        // any longer match.
        const std::string& labels = entry.labels;
        const bool matches =
            name == labels || (name.size() > labels.size() && name.ends_with(labels) &&
                               (labels.empty() || name[name.size() - labels.size() - 1] == '.'));
        // Every match is a suffix of the same name, so the longer text has
        // more labels.
        if (matches && (best == nullptr || labels.size() > best->labels.size())) {
            best = &entry;
        }
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    return best->baseUrl;
}

std::optional<std::string> RdapBootstrap::FindBaseUrl(const IpAddress& address) const {
    // An address is looked up as the prefix that covers it alone: 4 bytes give /32, 16 give /128.
    return FindBaseUrl(IpPrefix{address, static_cast<int>(8 * address.Size())});
}

std::optional<std::string> RdapBootstrap::FindBaseUrl(const IpPrefix& prefix) const {
    const Entry* best = nullptr;
    // Starts below 0 so that a /0 entry can still win.
    int bestLength = -1;
    for (const Entry& entry : m_entries) {
        const std::optional<IpPrefix> network = ParseIpPrefix(entry.labels);
        if (network && network->length <= prefix.length && network->length > bestLength &&
            IsInPrefix(prefix.address, network->address, network->length)) {
            best = &entry;
            bestLength = network->length;
        }
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    return best->baseUrl;
}

namespace {

// "FIRST-LAST" or one number, in decimal.
std::optional<std::pair<std::uint64_t, std::uint64_t>> AsRange(std::string_view text) {
    const auto number = [](std::string_view digits) -> std::optional<std::uint64_t> {
        // Ten digits are enough for any 32-bit number (at most 4294967295) and cannot overflow the
        // 64-bit value.
        if (digits.empty() || digits.size() > 10 ||
            digits.find_first_not_of("0123456789") != std::string_view::npos) {
            return std::nullopt;
        }
        std::uint64_t value = 0;
        for (const char c : digits) {
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
        }
        return value;
    };
    const std::size_t dash = text.find('-');
    // Without a dash, substr takes the whole text and the number serves as both ends. "5-" fails
    // on its empty half, "1-2-3" on the second dash.
    const std::optional<std::uint64_t> first = number(text.substr(0, dash));
    const std::optional<std::uint64_t> last =
        dash == std::string_view::npos ? first : number(text.substr(dash + 1));
    if (!first || !last || *first > *last) {
        return std::nullopt;
    }
    return std::pair{*first, *last};
}

}  // namespace

std::optional<std::string> RdapBootstrap::FindBaseUrlForAsNumber(std::uint32_t number) const {
    // Ranges do not overlap in IANA's file; should two, the narrower decides,
    // as the longer prefix does for addresses.
    const Entry* best = nullptr;
    std::uint64_t bestWidth = 0;
    for (const Entry& entry : m_entries) {
        const auto range = AsRange(entry.labels);
        // The width of "64496-64511" is 15, that of a single number 0. The null test admits the
        // first match, as no width is below the initial 0.
        if (range && range->first <= number && number <= range->second &&
            (best == nullptr || range->second - range->first < bestWidth)) {
            best = &entry;
            bestWidth = range->second - range->first;
        }
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    return best->baseUrl;
}
