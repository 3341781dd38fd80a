// IANA's RDAP bootstrap registries, each fetched at most once per run and
// kept in memory, and kept between runs in the user's cache folder for as
// long as the answer's headers allow (at most a day), as RFC 9224 asks of
// clients. The folder may be emptied at any time: a registry not found
// there, or found spoilt, is fetched again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/HttpsGet.h"
#include "whois/rdap/RdapBootstrap.h"

// Which registry: domains (dns.json), IPv4 or IPv6 addresses, AS numbers.
enum class RdapRegistry { Dns, Ipv4, Ipv6, Asn };

// Where a registry is fetched from: the compiled-in address of the domains'
// registry, or the file beside it for addresses and AS numbers.
std::string RdapRegistryUrl(RdapRegistry registry);

// What asking for a registry gave: the registry, or the failed request (its
// outcome, or its status and body when it answered but not with a registry).
// When the fetch failed but the cache folder held an expired copy, that copy
// is the registry, `reply` says why it was not renewed and `staleSeconds`
// how long ago the copy was fetched.
struct BootstrapFetch {
    std::shared_ptr<const RdapBootstrap> bootstrap;
    HttpsReply reply;
    std::optional<std::int64_t> staleSeconds;
};

// The registry held from an earlier lookup of this run; else the copy in
// the cache folder while it is fresh; else one fetched now with fetch (and
// written to the folder). A failed fetch is not kept, so the next lookup
// tries again; nor is an expired copy used in its place. Safe from several
// threads; the lock is never held during the fetch, so a lookup waiting
// for it can still be stopped.
BootstrapFetch GetRdapBootstrap(RdapRegistry registry,
                                const std::function<HttpsReply(const std::string& url)>& fetch);

// The file in folder that keeps registry.
std::filesystem::path KeptBootstrapPath(const std::filesystem::path& folder, RdapRegistry registry);

// Tests: forget every registry held in memory and keep none on disk, as the
// first run with an empty cache: the next lookup fetches again.
void ResetRdapBootstrapForTesting();

// Tests: keep registries in folder instead of the user's cache folder (call
// after ResetRdapBootstrapForTesting, which turns the folder off).
void SetRdapCacheFolderForTesting(const std::filesystem::path& folder);
