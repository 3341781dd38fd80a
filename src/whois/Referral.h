// Finding the next whois server named in a reply.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// The longest host name a referral may carry (the client keeps it with a
// terminating zero in 255 bytes).
inline constexpr std::size_t kMaxReferralHostLength = 254;

// Looks for a referral line in the reply text and returns the host it names.
// The markers are tried in order, byte for byte; the first one present
// decides. A host that is empty, too long or no plain host name is no
// referral: it is never trimmed into a different name. A plain host is a
// name whose last label has a letter, or four decimal numbers from 0 to 255
// without leading zeros; a number in any other spelling, and localhost,
// would lead the chain elsewhere than its banner says, and are no referral. Only when none of the
// markers stands in the reply, a line beginning "ReferralServer:" may name a
// "whois://" host on the whois port.
std::optional<std::string_view> FindReferralHost(std::string_view replyText);

// True for a registry's record of a registered domain: a line that begins,
// after blanks, with "Domain Name:" (a registry's "No match" names none).
bool IsDomainRecord(std::string_view replyText);
