#include "whois/rdap/RdapBootstrap.h"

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
    const Entry* best = nullptr;
    int bestLength = -1;
    for (const Entry& entry : m_entries) {
        const std::string_view prefix = entry.labels;
        const std::size_t slash = prefix.find('/');
        if (slash == std::string_view::npos) {
            continue;
        }
        const std::optional<IpAddress> network = ParseIpAddress(prefix.substr(0, slash));
        const std::string_view bits = prefix.substr(slash + 1);
        if (!network || bits.empty() || bits.size() > 3 ||
            bits.find_first_not_of("0123456789") != std::string_view::npos) {
            continue;
        }
        const int length = std::stoi(std::string(bits));
        if (length > bestLength && IsInPrefix(address, *network, length)) {
            best = &entry;
            bestLength = length;
        }
    }
    if (best == nullptr) {
        return std::nullopt;
    }
    return best->baseUrl;
}
