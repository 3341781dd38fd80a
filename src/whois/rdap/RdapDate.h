// The dates of RDAP events, read in the spellings servers send and shown in
// one: UTC to the second, "2028-09-14 04:00:00 UTC", so that the registry's
// and the registrar's dates can be compared at a glance.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Seconds since 1970-01-01 00:00:00 UTC of a date and time as RDAP servers
// send them: RFC 3339 ("2028-09-14T04:00:00Z", "2014-03-14T16:52:05-04:00")
// and the variants seen beside it: a fraction of a second (dropped), an
// offset without its colon ("+0000") or minutes ("+02"), a lower-case "t" or
// "z", a space for the "T", no zone at all (read as UTC). nullopt for
// anything else, a date without its time included, and for dates that do
// not exist (February 30th, hour 24).
std::optional<std::int64_t> ParseRdapDate(std::string_view text);

// "2028-09-14 04:00:00 UTC"; nullopt outside the years 0000 to 9999.
std::optional<std::string> UtcDateText(std::int64_t secondsSinceEpoch);

// Whether a date ParseRdapDate reads names its time zone ("Z", "+02:00").
// One without ("2008-08-18T13:19:55", as namecheap writes) is some local
// time nobody said: it is read as UTC for sorting only.
bool RdapDateHasZone(std::string_view text);

// How long a domain has left, for the line of its expiration date: "in 621
// days", "in 12 days, expires soon" (30 days or fewer), "expired 3 days ago";
// whole days between the two instants, rounded down.
inline constexpr std::int64_t kExpiresSoonDays = 30;
std::string ExpiryNote(std::int64_t expires, std::int64_t now);

// The date in that form; a date without a time zone as the server sent it,
// marked "(time zone not given)"; one that cannot be read as sent (on one
// line).
std::string ShownRdapDate(std::string_view text);
