/*
 * Prepares a lookup: the request is stored as given, then the plan row for its query type may
 * replace the server and switch off the following of referrals.
 */
#include "whois/WhoisClient.h"

#include <settings/BuildSettings.h>

#include <utility>

#include "whois/LookupPlan.h"
#include "whois/QueryType.h"

bool IsDefaultServer(const std::string& server) {
    return server == "default server";
}

void WhoisClient::Setup(std::string newQuery, int newQueryType, std::string newServer,
                        int newRecursive) {
    queryType = newQueryType;
    server = std::move(newServer);
    query = std::move(newQuery);
    recursive = newRecursive;
    hasReferral = true;

    const LookupPlanRow* plan = WhoisPlanFor(queryType);
    // A type without a plan row keeps the caller's server and recursive flag, even the placeholder
    // text.
    if (plan == nullptr) {
        return;
    }
    if (plan->whoisStart == WhoisStart::Registry) {
        // Only the registry answers these, whatever server the form names.
        server = kRegistryWhoisServer;
    } else if (IsDefaultServer(server) || server.empty()) {
        server = kRootWhoisServer;
    }
    if (!plan->followsReferrals) {
        recursive = 0;
    }
}

// Each keyword ends in a space, so the query can follow it directly; other kinds get an empty
// view.
std::string_view KindKeyword(int kind) {
    switch (kind) {
        case QueryType::Domain:
            return "domain ";
        case QueryType::NameServer:
            return "nameserver ";
        case QueryType::Registrar:
            return "registrar ";
        default:
            return {};
    }
}
