// How long an HTTP answer may be used again without asking anew, read from
// its Cache-Control and Expires headers as a private cache reads them
// (RFC 9111, section 4.2.1): max-age wins over Expires, no-store and no-cache
// allow no reuse, an Expires that cannot be read is already past.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The longest any answer is kept, whatever its headers allow.
inline constexpr std::int64_t kMaxFreshSeconds = 24 * 60 * 60;

// Seconds from now (seconds since 1970 UTC) that an answer with these
// headers stays fresh: 0 to kMaxFreshSeconds. Without either header, 0.
std::int64_t FreshSeconds(std::string_view cacheControl, std::string_view expires,
                          std::int64_t now);

// An HTTP date in its preferred form, "Sun, 06 Nov 1994 08:49:37 GMT", as
// seconds since 1970 UTC; nullopt for any other text.
std::optional<std::int64_t> ParseHttpDate(std::string_view text);
