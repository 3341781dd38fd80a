/*
 * Works out how many seconds an HTTP answer may be reused, from the text of two headers and the
 * current time. FreshSeconds has ReadCacheControl split the first header into Directives, and
 * turns to Expires only when those hold neither a refusal nor a max-age. ParseHttpDate checks the
 * fixed layout, then rewrites the date as ISO text for ParseRdapDate. No state is kept between
 * calls, and a header value that cannot be read ends as 0 seconds, not as an error.
 */
#include "whois/rdap/HttpFreshness.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "platform/core/AsciiCase.h"
#include "whois/rdap/RdapDate.h"

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// A run of digits as a number, saturated far past a day; nullopt when the
// text is not all digits.
std::optional<std::int64_t> Seconds(std::string_view text) {
    // A quoted number counts too: "60" in quotes reads as 60. The size test keeps a lone quote
    // from serving as both ends, where size() - 2 would wrap around.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        text = text.substr(1, text.size() - 2);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // Capping at every digit keeps a long run from overflowing: the cap is 864000, so no step
        // exceeds 8640009. A capped value is still above kMaxFreshSeconds, so FreshSeconds cuts it
        // to a day.
        value = std::min<std::int64_t>(value * 10 + (c - '0'), 10 * kMaxFreshSeconds);
    }
    return value;
}

struct Directives {
    bool noReuse = false;
    // Unset means no max-age was given, so Expires may decide; 0 means one was given and Expires
    // is ignored.
    std::optional<std::int64_t> maxAge;
};

Directives ReadCacheControl(std::string_view header) {
    Directives directives;
    while (!header.empty()) {
        const std::size_t comma = header.find(',');
        const std::string_view item = Trim(header.substr(0, comma));
        header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
        const std::size_t equals = item.find('=');
        // Without '=' the whole item is the name. With one, only the part before it counts, so
        // no-cache with a field list still forbids all reuse.
        const std::string_view name = Trim(item.substr(0, equals));
        if (EqualsIgnoringAsciiCase(name, "no-store") ||
            EqualsIgnoringAsciiCase(name, "no-cache")) {
            directives.noReuse = true;
        } else if (EqualsIgnoringAsciiCase(name, "max-age") && equals != std::string_view::npos) {
            // An unreadable max-age is taken as none at all: no reuse.
            directives.maxAge = Seconds(Trim(item.substr(equals + 1))).value_or(0);
        }
    }
    return directives;
}

std::optional<int> TwoDigits(std::string_view text) {
    if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') {
        return std::nullopt;
    }
    return (text[0] - '0') * 10 + (text[1] - '0');
}

}  // namespace

std::optional<std::int64_t> ParseHttpDate(std::string_view text) {
    // "Sun, 06 Nov 1994 08:49:37 GMT": 29 characters at fixed places.
    static constexpr std::array<std::string_view, 7> kDays = {"Mon", "Tue", "Wed", "Thu",
                                                              "Fri", "Sat", "Sun"};
    static constexpr std::array<std::string_view, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    text = Trim(text);
    // The length is tested first, since the fixed positions after it rely on 29 characters.
    if (text.size() != 29 || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' ||
        text[16] != ' ' || text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT" ||
        std::find(kDays.begin(), kDays.end(), text.substr(0, 3)) == kDays.end()) {
        return std::nullopt;
    }
    const auto month = std::find(kMonths.begin(), kMonths.end(), text.substr(8, 3));
    const std::optional<int> day = TwoDigits(text.substr(5, 2));
    // The year is read in halves, 1994 as 19 and 94, and joined again in the ISO text.
    const std::optional<int> century = TwoDigits(text.substr(12, 2));
    const std::optional<int> year = TwoDigits(text.substr(14, 2));
    const std::optional<int> hour = TwoDigits(text.substr(17, 2));
    const std::optional<int> minute = TwoDigits(text.substr(20, 2));
    const std::optional<int> second = TwoDigits(text.substr(23, 2));
    if (month == kMonths.end() || !day || !century || !year || !hour || !minute || !second) {
        return std::nullopt;
    }
    // The RDAP date reader checks that the day exists and the time is one.
    char iso[32];
    std::snprintf(iso, sizeof iso, "%02d%02d-%02d-%02dT%02d:%02d:%02dZ", *century, *year,
                  static_cast<int>(month - kMonths.begin()) + 1, *day, *hour, *minute, *second);
    return ParseRdapDate(iso);
}

std::int64_t FreshSeconds(std::string_view cacheControl, std::string_view expires,
                          std::int64_t now) {
    const Directives directives = ReadCacheControl(cacheControl);
    std::int64_t fresh = 0;
    if (directives.noReuse) {
        fresh = 0;
    } else if (directives.maxAge) {
        fresh = *directives.maxAge;
    } else if (!Trim(expires).empty()) {
        // An unreadable date becomes now, giving 0; a past one gives a negative number, which the
        // clamp raises to 0.
        fresh = ParseHttpDate(expires).value_or(now) - now;
    }
    return std::clamp<std::int64_t>(fresh, 0, kMaxFreshSeconds);
}
