/*
 * Translates an RDAP status phrase into its EPP word by a linear search of a fixed table,
 * comparing the whole phrase without ASCII case. "Client Hold" gives "clientHold", while a phrase
 * with no row, the empty one included, gives nullopt. Nothing is allocated or changed, so calls do
 * not depend on one another.
 */
#include "whois/rdap/RdapEppStatus.h"

#include <algorithm>
#include <array>

#include "whois/AsciiText.h"

namespace {

struct StatusPair {
    std::string_view rdap;
    std::string_view epp;
};

// RFC 8056 section 2, one row per EPP value.
constexpr std::array<StatusPair, 24> kStatuses{{
    {"add period", "addPeriod"},
    {"auto renew period", "autoRenewPeriod"},
    {"client delete prohibited", "clientDeleteProhibited"},
    {"client hold", "clientHold"},
    {"client renew prohibited", "clientRenewProhibited"},
    {"client transfer prohibited", "clientTransferProhibited"},
    {"client update prohibited", "clientUpdateProhibited"},
    {"inactive", "inactive"},
    {"associated", "linked"},
    {"active", "ok"},
    {"pending create", "pendingCreate"},
    {"pending delete", "pendingDelete"},
    {"pending renew", "pendingRenew"},
    {"pending restore", "pendingRestore"},
    {"pending transfer", "pendingTransfer"},
    {"pending update", "pendingUpdate"},
    {"redemption period", "redemptionPeriod"},
    {"renew period", "renewPeriod"},
    {"server delete prohibited", "serverDeleteProhibited"},
    {"server renew prohibited", "serverRenewProhibited"},
    {"server transfer prohibited", "serverTransferProhibited"},
    {"server update prohibited", "serverUpdateProhibited"},
    {"server hold", "serverHold"},
    {"transfer period", "transferPeriod"},
}};

}  // namespace

std::optional<std::string_view> EppStatus(std::string_view rdapStatus) {
    const auto found = std::find_if(kStatuses.begin(), kStatuses.end(), [&](const StatusPair& row) {
        return EqualsIgnoringAsciiCase(row.rdap, rdapStatus);
    });
    // The view points into a string literal of the table, so it outlives the caller's argument.
    return found == kStatuses.end() ? std::nullopt : std::optional(found->epp);
}
