#include "whois/rdap/RdapBootstrapCache.h"

#include <settings/BuildSettings.h>

#include <charconv>
#include <mutex>
#include <string_view>

#include "platform/core/CacheFolder.h"
#include "platform/core/ReplaceFile.h"
#include "whois/rdap/HttpFreshness.h"
#include "whois/rdap/RdapClock.h"

namespace {

// The first line of every file the cache writes; a file without it is not
// ours, or from a later format, and is replaced.
constexpr std::string_view kMagic = "Tarnby bootstrap 1\n";

// Room for the header and a body of the largest size HttpsGet delivers.
constexpr std::size_t kMaxFileBytes = kMaxHttpsBodyBytes + 4096;

std::mutex g_mutex;
// One per RdapRegistry; guarded by g_mutex.
std::shared_ptr<const RdapBootstrap> g_bootstraps[4];
// Tests' folder: unset for the user's cache folder, an empty path for none.
std::optional<std::filesystem::path> g_testFolder;  // guarded by g_mutex

// The caller must hold g_mutex for as long as it uses the reference. The enumerator's value is the
// slot's index.
std::shared_ptr<const RdapBootstrap>& Held(RdapRegistry registry) {
    return g_bootstraps[static_cast<std::size_t>(registry)];
}

std::optional<std::filesystem::path> CacheFolder() {
    {
        const std::lock_guard lock(g_mutex);
        if (g_testFolder) {
            return g_testFolder->empty() ? std::nullopt : g_testFolder;
        }
    }
    return UserCacheFolder();
}

// A registry as the cache folder keeps it: the header, then the body as
// it arrived.
struct KeptFile {
    std::int64_t fetched = 0;    // seconds since 1970 UTC
    std::int64_t keepUntil = 0;  // fresh before this
    std::string body;
};

std::string FileText(const std::string& url, const KeptFile& kept) {
    std::string text(kMagic);
    text += "url " + url + "\n";
    text += "fetched " + std::to_string(kept.fetched) + "\n";
    text += "keep-until " + std::to_string(kept.keepUntil) + "\n";
    text += "bytes " + std::to_string(kept.body.size()) + "\n\n";
    return text + kept.body;
}

// The value of the header line `name VALUE\n` at the front of text, which
// moves past it.
std::optional<std::string_view> Field(std::string_view& text, std::string_view name) {
    if (!text.starts_with(name) || text.size() <= name.size() || text[name.size()] != ' ') {
        return std::nullopt;
    }
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view value = text.substr(name.size() + 1, end - name.size() - 1);
    text.remove_prefix(end + 1);
    return value;
}

std::optional<std::int64_t> Number(std::optional<std::string_view> text) {
    std::int64_t value = 0;
    if (!text || text->empty()) {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size()) {
        return std::nullopt;
    }
    return value;
}

// The file read back; nullopt when it is not whole, not ours or kept for
// another address. Whether the body is a registry is for the caller.
std::optional<KeptFile> ReadKept(const std::string& text, const std::string& url) {
    std::string_view rest = text;
    if (!rest.starts_with(kMagic)) {
        return std::nullopt;
    }
    rest.remove_prefix(kMagic.size());
    const std::optional<std::string_view> keptUrl = Field(rest, "url");
    const std::optional<std::int64_t> fetched = Number(Field(rest, "fetched"));
    const std::optional<std::int64_t> keepUntil = Number(Field(rest, "keep-until"));
    const std::optional<std::int64_t> bytes = Number(Field(rest, "bytes"));
    if (!keptUrl || *keptUrl != url || !fetched || !keepUntil || !bytes ||
        !rest.starts_with('\n')) {
        return std::nullopt;
    }
    rest.remove_prefix(1);
    // A file cut short (or grown) is not the registry that was fetched.
    if (*bytes < 0 || static_cast<std::uint64_t>(*bytes) != rest.size()) {
        return std::nullopt;
    }
    return KeptFile{*fetched, *keepUntil, std::string(rest)};
}

// What the cache folder holds for a registry, read and parsed.
struct OnDisk {
    KeptFile file;
    std::shared_ptr<const RdapBootstrap> bootstrap;
};

std::optional<OnDisk> Load(const std::filesystem::path& path, const std::string& url) {
    const std::optional<std::string> text = ReadWholeFile(path, kMaxFileBytes);
    if (!text) {
        return std::nullopt;
    }
    std::optional<KeptFile> file = ReadKept(*text, url);
    if (!file) {
        return std::nullopt;
    }
    std::optional<RdapBootstrap> parsed = RdapBootstrap::Parse(file->body);
    if (!parsed) {
        return std::nullopt;
    }
    return OnDisk{std::move(*file), std::make_shared<const RdapBootstrap>(std::move(*parsed))};
}

bool IsFresh(const KeptFile& file, std::int64_t now) {
    // A clock set back before the fetch proves nothing about the file's age.
    return file.fetched <= now && now < file.keepUntil;
}

// Holds the registry for the rest of the run; two lookups may have read or
// fetched side by side, and the first kept stays.
std::shared_ptr<const RdapBootstrap> Hold(RdapRegistry registry,
                                          std::shared_ptr<const RdapBootstrap> bootstrap) {
    const std::lock_guard lock(g_mutex);
    if (!Held(registry)) {
        Held(registry) = std::move(bootstrap);
    }
    return Held(registry);
}

}  // namespace

std::string RdapRegistryUrl(RdapRegistry registry) {
    const std::string dns = kRdapBootstrapUrl;
    // The last slash is kept, so a sibling's file name can be appended directly.
    const std::string folder = dns.substr(0, dns.rfind('/') + 1);
    switch (registry) {
        case RdapRegistry::Ipv4:
            return folder + "ipv4.json";
        case RdapRegistry::Ipv6:
            return folder + "ipv6.json";
        case RdapRegistry::Asn:
            return folder + "asn.json";
        case RdapRegistry::Dns:
            break;
    }
    return dns;
}

std::filesystem::path KeptBootstrapPath(const std::filesystem::path& folder,
                                        RdapRegistry registry) {
    switch (registry) {
        case RdapRegistry::Ipv4:
            return folder / "ipv4.bootstrap";
        case RdapRegistry::Ipv6:
            return folder / "ipv6.bootstrap";
        case RdapRegistry::Asn:
            return folder / "asn.bootstrap";
        case RdapRegistry::Dns:
            break;
    }
    return folder / "dns.bootstrap";
}

BootstrapFetch GetRdapBootstrap(RdapRegistry registry,
                                const std::function<HttpsReply(const std::string& url)>& fetch) {
    BootstrapFetch result;
    {
        const std::lock_guard lock(g_mutex);
        result.bootstrap = Held(registry);
    }
    if (result.bootstrap) {
        return result;
    }
    const std::string url = RdapRegistryUrl(registry);
    const std::optional<std::filesystem::path> folder = CacheFolder();
    const std::optional<std::filesystem::path> path =
        folder ? std::optional(KeptBootstrapPath(*folder, registry)) : std::nullopt;
    std::optional<OnDisk> kept = path ? Load(*path, url) : std::nullopt;
    if (kept && IsFresh(kept->file, RdapNow())) {
        result.bootstrap = Hold(registry, std::move(kept->bootstrap));
        return result;
    }

    result.reply = fetch(url);
    std::optional<RdapBootstrap> parsed;
    if (result.reply.outcome == HttpsOutcome::Ok && result.reply.status == 200) {
        parsed = RdapBootstrap::Parse(result.reply.body);
    }
    const std::int64_t now = RdapNow();
    if (!parsed) {
        // An expired copy beats no registry; it is not held, so the next
        // lookup tries to renew it.
        if (kept) {
            result.bootstrap = std::move(kept->bootstrap);
            result.staleSeconds = std::max<std::int64_t>(0, now - kept->file.fetched);
        }
        return result;
    }
    if (path) {
        const std::int64_t fresh =
            FreshSeconds(result.reply.cacheControl, result.reply.expires, now);
        // Written beside and renamed over, so two windows writing at once
        // leave one whole file or the other. A folder that cannot be
        // written costs the next run a fetch, nothing more.
        std::error_code error;
        std::filesystem::create_directories(path->parent_path(), error);
        if (!error) {
            ReplaceFileContents(*path,
                                FileText(url, KeptFile{now, now + fresh, result.reply.body}));
        }
    }
    result.bootstrap = Hold(registry, std::make_shared<const RdapBootstrap>(std::move(*parsed)));
    return result;
}

void ResetRdapBootstrapForTesting() {
    const std::lock_guard lock(g_mutex);
    for (auto& bootstrap : g_bootstraps) {
        bootstrap.reset();
    }
    g_testFolder = std::filesystem::path();
}

void SetRdapCacheFolderForTesting(const std::filesystem::path& folder) {
    const std::lock_guard lock(g_mutex);
    g_testFolder = folder;
}
